#pragma once
// What the main thread and the playback thread share, and the seams tests use
// to put a device and time-outs of their own in place.
#include "audio/MusicBuffer.h"
#include "audio/OneShotEvent.h"
#include "base/SampleRate.h"
#include "platform/WaveOut.h"

#include <atomic>
#include <cstdint>
#include <memory>

constexpr uint32_t kPlaybackFramesPerSecond = SampleRate;
constexpr int kRingHeaders = 8;
constexpr int32_t kBlockFrames = 2048;  // about 46.4 ms

struct PlaybackShared {
    // Set by the playback thread once its device is open; the object lives
    // until the next playback starts, so a stale read still finds it.
    std::atomic<platform::WaveOut*> device{nullptr};
    // Raised by the main thread, cleared by the playback thread once seen.
    std::atomic<bool> stopRequested{false};
    // Set when the device is open, filled and paused, or when opening failed.
    OneShotEvent devicePrimed;
    // Set as the playback thread's last act.
    OneShotEvent threadEnded;
    // Set by the playback thread once every block of the track has played:
    // from then on the device's position no longer moves.
    std::atomic<bool> ranDry{false};
};

extern PlaybackShared playback;

// Thread entry: streams musicBuffer until a stop request closes the device.
void PlaybackThread(void*);

// Publishes `music` as the track and starts the playback thread.
bool StartPlayback(const MusicBuffer& music);

// The clock's side of a playback: forgotten when a new one starts, and told
// when the sound starts (or would have started, when there is none).
void ResetShowClock();
void StartShowClock();

// Test hook: the audio tests play into a fake device (UseFakeWaveOut in
// tests/audio/FakeWaveOut.h); null puts the system's device back.
using WaveOutFactory = std::unique_ptr<platform::WaveOut> (*)();
void HookWaveOutFactory(WaveOutFactory factory);
std::unique_ptr<platform::WaveOut> CreatePlaybackDevice();

// Test hook: how long MusicStop waits for the playback thread; the playback
// tests shorten it (through tests/support/ScopedHook.h) to see a thread that
// never ends given up on. DefaultMusicStopTimeout otherwise.
constexpr uint32_t DefaultMusicStopTimeout = 10000;
void HookMusicStopTimeout(uint32_t milliseconds);
