/*
 * Counts sample frames from elapsed wall time when there is no device to follow. Time comes from a
 * microsecond source that tests can hook to step time.
 */
#include "audio/SteadyFrameClock.h"

#include "audio/Playback.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace {
std::atomic<MicrosecondSource> microsecondSource{nullptr};
}

void HookMicrosecondSource(MicrosecondSource source) { microsecondSource.store(source); }

int64_t NowMicroseconds() {
    if (MicrosecondSource source = microsecondSource.load()) return source();
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyFrameClock::StartAt(uint32_t frame) {
    startFrame = frame;
    startMicroseconds = NowMicroseconds();
    running = true;
}

uint32_t SteadyFrameClock::Read() const {
    if (!running) return 0;
    const int64_t elapsed = NowMicroseconds() - startMicroseconds;
    // A source that has not moved, or has gone back, returns the start frame and so avoids an
    // unsigned wrap.
    if (elapsed <= 0) return startFrame;
    // 64 bits hold 44100 frames a second for far longer than any run.
    const uint64_t frames = startFrame + static_cast<uint64_t>(elapsed) * kPlaybackFramesPerSecond / 1000000u;
    return frames > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(frames);
}
