#include "audio/AudioClock.h"

#include "audio/Playback.h"
#include "audio/SteadyFrameClock.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<ClockSource> clockSource{nullptr};

// The player starts, resumes, reads and stops the music on its main thread,
// but a tool may start and stop playback on a thread of its own (the
// studio's transport) while another reads the clock: a reset happens on
// the thread that starts or stops, so this state is shared under a lock.
std::mutex clockMutex;
bool soundStarted = false;
// Takes over when there is no device to follow, or once its music ran out,
// so the show always reaches its end.
SteadyFrameClock standIn;

}  // namespace

void HookClockSource(ClockSource source) { clockSource.store(source); }

void ResetShowClock() {
    std::lock_guard<std::mutex> lock(clockMutex);
    soundStarted = false;
    standIn.Stop();
}

namespace {

// The stand-in takes over where there is no device, and once the device's
// music ran out: its position then stands still, and the stand-in carries on
// from it at the same pace. Otherwise the device's position is the clock.
// Called under clockMutex.
uint32_t FollowDeviceOrTakeOver() {
    platform::WaveOut* device = playback.device.load();
    if (!device) {
        standIn.StartAt(0);
        return 0;
    }
    // Read before the position, so a position taken over is one from after the end.
    const bool ranDry = playback.ranDry.load();
    const uint32_t position = device->Position();
    if (ranDry) standIn.StartAt(position);
    return position;
}

}  // namespace

void StartShowClock() {
    std::lock_guard<std::mutex> lock(clockMutex);
    soundStarted = true;
    FollowDeviceOrTakeOver();
}

uint32_t ReadAudioClock() {
    if (ClockSource source = clockSource.load()) return source();
    std::lock_guard<std::mutex> lock(clockMutex);
    if (standIn.Running()) return standIn.Read();
    if (soundStarted) return FollowDeviceOrTakeOver();
    platform::WaveOut* device = playback.device.load();
    return device ? device->Position() : 0;
}
