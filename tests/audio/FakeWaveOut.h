#pragma once
// A wave-out device that plays nothing: it records what the playback thread
// asks of it and completes blocks only when the test says so.
#include "audio/MusicBuffer.h"
#include "platform/WaveOut.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

struct FakeConfig {
    bool failOpen = false;
    bool closeNeverNotifies = false;  // the playback thread then never ends
    std::chrono::milliseconds openDelay{0};
};

struct WrittenBlock {
    int header;
    int64_t firstFrame;  // into musicBuffer
    uint32_t byteLength;
};

class FakeWaveOut final : public platform::WaveOut {
public:
    explicit FakeWaveOut(FakeConfig config) : config(config) {}

    bool Open(const platform::WaveFormat& format, int headerCount) override;
    void Prepare(int header, const int16_t* data, uint32_t byteLength) override;
    void Write(int header) override;
    void Pause() override { Record("pause"); }
    void Restart() override;
    void Reset() override;
    void Close() override;
    uint32_t Position() override;
    bool WaitForNotice(uint32_t timeoutMilliseconds) override;
    platform::WaveNotice TakeNotice() override;

    // Test side.
    bool CompleteOldest();  // false when nothing is queued
    void PostClosed();
    // Waits until the playback thread took every notice posted so far and
    // acted on it.
    bool WaitUntilDrained();
    bool WaitForCall(const std::string& call);
    std::vector<std::string> Calls();
    std::vector<WrittenBlock> Writes();
    platform::WaveFormat format{};
    std::chrono::steady_clock::time_point restartTime{};

private:
    void Record(const std::string& call);
    void PostLocked(platform::WaveNotice notice);

    FakeConfig config;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> calls;
    std::vector<WrittenBlock> writes;
    std::vector<WrittenBlock> prepared;
    std::deque<WrittenBlock> pending;
    std::deque<platform::WaveNotice> notices;
    uint64_t posted = 0;
    uint64_t drained = 0;
    uint32_t playedFrames = 0;
    bool open = false;
};

// Installs a factory that makes FakeWaveOut devices with `config`; the last
// one made is returned by LastFake().
void UseFakeWaveOut(FakeConfig config = {});
// Puts the system's device back.
void StopUsingFakeWaveOut();
FakeWaveOut* LastFake();
