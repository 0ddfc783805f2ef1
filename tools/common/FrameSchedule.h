#pragma once
// The clocks at which the show is rendered: warm-up frames, then the frames
// that are written, all one frame period apart.
#include <cstdint>
#include <vector>

// Warm-up frames when none are asked for: enough for the temporal passes to
// settle (docs/capture.md gives the measurement). The studio's still
// pictures use it too, so that they equal the capture tool's.
constexpr int64_t DefaultWarmupFrames = 24;

struct FrameSchedule {
    std::vector<uint32_t> warmup;   // rendered and thrown away
    std::vector<uint32_t> written;  // rendered and written, in order
};

// `frameCount` frames from `startSamples` on at `fps`, preceded by
// `warmupFrames` frames at the same rate. The warm-up never goes before the
// show's start: those frames repeat clock 0, as the player's first frames do.
// There is always at least one warm-up frame, because the graph's very first
// frame only fills its output node.
FrameSchedule BuildFrameSchedule(double startSamples, int64_t frameCount, double fps, int64_t warmupFrames);

// Frames from `startSamples` up to, not including, `endSamples` at `fps`.
int64_t FramesBetween(double startSamples, double endSamples, double fps);
