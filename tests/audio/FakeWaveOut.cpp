/*
 * A wave-out device for tests that plays nothing. UseFakeWaveOut hooks MakeFake into the factory,
 * so each device the playback thread creates is built from the current fakeConfig and remembered
 * for LastFake. One mutex guards all state. The device-side methods record call names, queue
 * written blocks in pending and post notices. The test completes blocks with CompleteOldest and
 * waits on the single condition variable. Comparing posted with drained tells the test that the
 * thread took every notice and came back empty-handed.
 */
#include "tests/audio/FakeWaveOut.h"

#include "audio/Playback.h"

#include <thread>

namespace {

// Bounds the test-side waits, so a stuck playback thread fails the wait instead of hanging the
// test.
constexpr auto kPatience = std::chrono::seconds(5);

FakeConfig fakeConfig;
FakeWaveOut* lastFake = nullptr;

std::unique_ptr<platform::WaveOut> MakeFake() {
    auto fake = std::make_unique<FakeWaveOut>(fakeConfig);
    lastFake = fake.get();
    return fake;
}

}  // namespace

void UseFakeWaveOut(FakeConfig config) {
    fakeConfig = config;
    // Clearing lastFake lets a test tell that no device was made since this call.
    lastFake = nullptr;
    HookWaveOutFactory(&MakeFake);
}

void StopUsingFakeWaveOut() { HookWaveOutFactory(nullptr); }

FakeWaveOut* LastFake() { return lastFake; }

bool FakeWaveOut::Open(const platform::WaveFormat& wanted, int headerCount) {
    // The delay is slept before taking the lock, so test-side calls are not held up while the open
    // is slow.
    std::this_thread::sleep_for(config.openDelay);
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back("open");
    format = wanted;
    prepared.assign(static_cast<size_t>(headerCount), WrittenBlock{});
    // A failed open still records the call and the format, but posts no notice and leaves Position
    // at 0.
    if (config.failOpen) return false;
    open = true;
    PostLocked(platform::WaveNotice::Opened);
    return true;
}

void FakeWaveOut::Prepare(int header, const int16_t* data, uint32_t byteLength) {
    std::lock_guard<std::mutex> lock(mutex);
    // The frame is recovered from the pointer offset: with data at samples + 4096 in stereo,
    // firstFrame is 2048. data must point into musicBuffer.samples.
    int64_t firstFrame = (data - musicBuffer.samples) / musicBuffer.channelCount;
    prepared.at(static_cast<size_t>(header)) = WrittenBlock{header, firstFrame, byteLength};
}

void FakeWaveOut::Write(int header) {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back("write");
    const WrittenBlock& block = prepared.at(static_cast<size_t>(header));
    writes.push_back(block);
    // Writes keeps the full history, while pending is the queue that CompleteOldest and Reset
    // consume.
    pending.push_back(block);
    changed.notify_all();
}

void FakeWaveOut::Restart() {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back("restart");
    restartTime = std::chrono::steady_clock::now();
    changed.notify_all();
}

void FakeWaveOut::Reset() {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back("reset");
    // One BlockDone is posted per queued block, so every written block is handed back exactly
    // once.
    for (size_t i = 0; i < pending.size(); ++i) PostLocked(platform::WaveNotice::BlockDone);
    pending.clear();
    playedFrames = 0;
}

void FakeWaveOut::Close() {
    std::lock_guard<std::mutex> lock(mutex);
    // A close with blocks still queued is refused without a notice, as the stop sequence expects
    // of real devices.
    if (!pending.empty()) {
        calls.push_back("close refused");
        return;
    }
    calls.push_back("close");
    open = false;
    if (!config.closeNeverNotifies) PostLocked(platform::WaveNotice::Closed);
}

uint32_t FakeWaveOut::Position() {
    std::lock_guard<std::mutex> lock(mutex);
    return open ? playedFrames : 0;
}

bool FakeWaveOut::WaitForNotice(uint32_t timeoutMilliseconds) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), [this] { return !notices.empty(); });
}

platform::WaveNotice FakeWaveOut::TakeNotice() {
    std::lock_guard<std::mutex> lock(mutex);
    if (notices.empty()) {
        // Everything taken before this call has been acted on.
        drained = posted;
        changed.notify_all();
        return platform::WaveNotice::None;
    }
    platform::WaveNotice notice = notices.front();
    notices.pop_front();
    return notice;
}

bool FakeWaveOut::CompleteOldest() {
    std::lock_guard<std::mutex> lock(mutex);
    if (pending.empty()) return false;
    // Frames are bytes / (2 bytes per sample × channels): 8192 bytes in stereo advance the
    // position by 2048.
    playedFrames += pending.front().byteLength / (2 * static_cast<uint32_t>(format.channels));
    pending.pop_front();
    PostLocked(platform::WaveNotice::BlockDone);
    return true;
}

void FakeWaveOut::PostClosed() {
    std::lock_guard<std::mutex> lock(mutex);
    PostLocked(platform::WaveNotice::Closed);
}

bool FakeWaveOut::WaitUntilDrained() {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, kPatience, [this] { return drained == posted; });
}

bool FakeWaveOut::WaitForCall(const std::string& call) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, kPatience, [&] {
        for (const std::string& made : calls)
            if (made == call) return true;
        return false;
    });
}

std::vector<std::string> FakeWaveOut::Calls() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
}

std::vector<WrittenBlock> FakeWaveOut::Writes() {
    std::lock_guard<std::mutex> lock(mutex);
    return writes;
}

void FakeWaveOut::Record(const std::string& call) {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(call);
    // Notifying here wakes WaitForCall for calls such as "pause" that post no notice.
    changed.notify_all();
}

void FakeWaveOut::PostLocked(platform::WaveNotice notice) {
    notices.push_back(notice);
    ++posted;
    changed.notify_all();
}
