#include "audio/AudioClock.h"

#include "audio/Playback.h"

#include <atomic>

namespace {
std::atomic<ClockSource> clockSource{nullptr};
}

void SetClockSource(ClockSource source) { clockSource.store(source); }

uint32_t ReadAudioClock() {
    if (ClockSource source = clockSource.load()) return source();
    platform::WaveOut* device = playback.device.load();
    return device ? device->Position() : 0;
}
