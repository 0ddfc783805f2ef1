#include "audio/Music.h"

#include "audio/Playback.h"
#include "platform/Platform.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

PlaybackShared playback;

namespace {

using Clock = std::chrono::steady_clock;

// Opening a device normally takes milliseconds; past this the show goes on
// without waiting for it.
constexpr uint32_t kPrimeTimeoutMilliseconds = 10000;

platform::Thread* playbackThread = nullptr;
uint32_t stopTimeoutMilliseconds = DefaultMusicStopTimeout;
WaveOutFactory waveOutFactory = nullptr;
Clock::time_point startReturned{};

bool FinishStart(bool started) {
    startReturned = Clock::now();
    return started;
}

bool FailStart(const std::string& why) {
    platform::ReportUnusableDataFile(kMusicFile, why + "; the show plays silently");
    return FinishStart(false);
}

const char* DecodeFailure(int32_t result) {
    return result == -2 ? "out of memory while decoding" : "not an Ogg Vorbis stream";
}

}  // namespace

void HookWaveOutFactory(WaveOutFactory factory) { waveOutFactory = factory; }
void HookMusicStopTimeout(uint32_t milliseconds) { stopTimeoutMilliseconds = milliseconds; }

std::unique_ptr<platform::WaveOut> CreatePlaybackDevice() {
    return waveOutFactory ? waveOutFactory() : platform::CreateWaveOut();
}

// A thread whose stop timed out may still be running: it reads the track and
// owns the device, so no new one may start until it has ended. Joins one
// that ended since.
bool PlaybackThreadRunning() {
    if (!playbackThread) return false;
    if (!playback.threadEnded.WaitFor(0)) return true;
    platform::JoinThread(playbackThread, stopTimeoutMilliseconds);
    playbackThread = nullptr;
    return false;
}

bool StartPlayback(const MusicBuffer& music) {
    if (PlaybackThreadRunning()) {
        platform::ReportProblem("the playback thread of the last start is still running; this start plays silently");
        return false;
    }
    musicBuffer = music;
    ResetShowClock();
    playback.device.store(nullptr);
    playback.stopRequested.store(false);
    playback.ranDry.store(false);
    playback.devicePrimed.Clear();
    playback.threadEnded.Clear();
    playbackThread = platform::StartThread(&PlaybackThread, nullptr);
    if (!playbackThread) platform::ReportProblem("the playback thread did not start; the show plays silently");
    return playbackThread != nullptr;
}

bool MusicStart() {
    ResetShowClock();
    if (!PlaybackThreadRunning()) playback.device.store(nullptr);
    std::vector<uint8_t> file;
    std::string why;
    if (!platform::ReadWholeFile(kMusicFile, file, &why)) return FailStart(why);
    MusicBuffer music;
    if (const int32_t result = DecodeMusic(file.data(), file.size(), music); result < 0) {
        musicBuffer.totalFrames = result;
        return FailStart(DecodeFailure(result));
    }
    file = {};  // the decoder copied everything it needs
    return FinishStart(StartPlayback(music));
}

void MusicResume() {
    if (playbackThread) playback.devicePrimed.WaitFor(kPrimeTimeoutMilliseconds);
    std::this_thread::sleep_until(startReturned + std::chrono::milliseconds(MusicStartPauseMilliseconds));
    if (platform::WaveOut* device = playback.device.load()) device->Restart();
    // Without a device the show runs silently from here, where the sound
    // would have started.
    StartShowClock();
}

bool MusicStop() {
    // The show is over: like a closed device, the clock reads 0 from here.
    ResetShowClock();
    if (!playbackThread) return true;
    playback.stopRequested.store(true);
    if (!playback.threadEnded.WaitFor(stopTimeoutMilliseconds)) return false;
    platform::JoinThread(playbackThread, stopTimeoutMilliseconds);
    playbackThread = nullptr;
    return true;
}
