#pragma once
// The clocks at which the show is rendered: warm-up frames, then the frames
// that are written, all one frame period apart.
#include <cstdint>
#include <vector>

struct FrameSchedule {
    std::vector<uint32_t> warmup;   // rendered and thrown away
    std::vector<uint32_t> written;  // rendered and written, in order
};

// `frameCount` frames from `startSamples` on at `fps`, preceded by
// `warmupFrames` frames at the same rate. With `firstFrame` the frames start
// that many periods later, at exactly the clocks the whole range gives them,
// so that a range rendered in pieces has the frames of one rendered whole.
// The warm-up never goes before the show's start: those frames repeat clock
// 0, as the player's first frames do.
// There is always at least one warm-up frame, because the graph's very first
// frame only fills its output node.
FrameSchedule BuildFrameSchedule(double startSamples, int64_t frameCount, double fps, int64_t warmupFrames,
                                 int64_t firstFrame = 0);

// Frames from `startSamples` up to, not including, `endSamples` at `fps`.
int64_t FramesBetween(double startSamples, double endSamples, double fps);
