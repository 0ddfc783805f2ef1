#include "audio/Music.h"

#include "audio/Playback.h"
#include "platform/Platform.h"

#include <chrono>
#include <thread>
#include <vector>

PlaybackShared playback;

namespace {

using Clock = std::chrono::steady_clock;

// The sound starts no earlier than this after MusicStart returned.
constexpr auto kResumeDelay = std::chrono::milliseconds(300);
// Opening a device normally takes milliseconds; past this the show goes on
// without waiting for it.
constexpr uint32_t kPrimeTimeoutMilliseconds = 10000;

platform::Thread* playbackThread = nullptr;
uint32_t stopTimeoutMilliseconds = 10000;
WaveOutFactory waveOutFactory = nullptr;
Clock::time_point startReturned{};

bool FinishStart(bool started) {
    startReturned = Clock::now();
    return started;
}

}  // namespace

void SetWaveOutFactory(WaveOutFactory factory) { waveOutFactory = factory; }
void SetMusicStopTimeout(uint32_t milliseconds) { stopTimeoutMilliseconds = milliseconds; }

std::unique_ptr<platform::WaveOut> CreatePlaybackDevice() {
    return waveOutFactory ? waveOutFactory() : platform::CreateWaveOut();
}

bool StartPlayback(const MusicBuffer& music) {
    musicBuffer = music;
    playback.device.store(nullptr);
    playback.stopRequested.store(false);
    playback.devicePrimed.Clear();
    playback.threadEnded.Clear();
    playbackThread = platform::StartThread(&PlaybackThread, nullptr);
    return playbackThread != nullptr;
}

bool MusicStart() {
    std::vector<uint8_t> file;
    if (!platform::ReadWholeFile("data/music.ogg", file)) return FinishStart(false);
    MusicBuffer music;
    if (DecodeMusic(file.data(), file.size(), music) < 0) {
        musicBuffer.totalFrames = music.totalFrames;
        return FinishStart(false);
    }
    file = {};  // the decoder copied everything it needs
    return FinishStart(StartPlayback(music));
}

void MusicResume() {
    if (playbackThread) playback.devicePrimed.WaitFor(kPrimeTimeoutMilliseconds);
    std::this_thread::sleep_until(startReturned + kResumeDelay);
    if (platform::WaveOut* device = playback.device.load()) device->Restart();
}

bool MusicStop() {
    if (!playbackThread) return true;
    playback.stopRequested.store(true);
    if (!playback.threadEnded.WaitFor(stopTimeoutMilliseconds)) return false;
    platform::JoinThread(playbackThread, stopTimeoutMilliseconds);
    playbackThread = nullptr;
    return true;
}
