/*
 * Turns a start clock, a frame rate and frame counts into sample clocks one period apart, with
 * warm-up frames first and then written frames, frame index k landing at startSamples + k * period
 * rounded to the nearest sample. FramesBetween counts the frames a span holds, rounding up.
 */
#include "tools/common/FrameSchedule.h"

#include <algorithm>
#include <cmath>

#include "base/SampleRate.h"

namespace {

// The clamp makes negative clocks, which warm-up frames before the show's start produce, come out
// as 0, and saturates values past the 32-bit range.
uint32_t ClockAt(double samples) {
    return static_cast<uint32_t>(std::llround(std::clamp(samples, 0.0, 4294967295.0)));
}

}  // namespace

FrameSchedule BuildFrameSchedule(double startSamples, int64_t frameCount, double fps, int64_t warmupFrames,
                                 int64_t firstFrame) {
    FrameSchedule schedule;
    double period = SampleRate / fps;
    int64_t warmupCount = std::max<int64_t>(1, warmupFrames);
    for (int64_t k = firstFrame - warmupCount; k < firstFrame; ++k)
        schedule.warmup.push_back(ClockAt(startSamples + k * period));
    for (int64_t k = firstFrame; k < firstFrame + frameCount; ++k)
        schedule.written.push_back(ClockAt(startSamples + k * period));
    return schedule;
}

int64_t FramesBetween(double startSamples, double endSamples, double fps) {
    double frames = (endSamples - startSamples) / SampleRate * fps;
    // The 1e-9 keeps rounding noise from adding a frame: a span worth 2.0000000001 frames gives 2,
    // not 3.
    return std::max<int64_t>(0, static_cast<int64_t>(std::ceil(frames - 1e-9)));
}
