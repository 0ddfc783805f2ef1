#pragma once
// The show's small synthesizer: plays a list of notes into a stereo buffer.
#include "tools/music/Arrangement.h"

#include <vector>

struct StereoBuffer {
    std::vector<float> left, right;
};

// Renders `frames` frames: drums, bass, pad and pulse straight to the mix, the
// lead through a ping-pong echo of `echoFrames`. Deterministic: the noise of
// every drum hit is seeded from its position in the list.
StereoBuffer Render(const std::vector<NoteEvent>& events, int64_t frames, int64_t echoFrames);

// The largest absolute sample of either channel.
float Peak(const StereoBuffer& buffer);

// Multiplies both channels by `gain`.
void Scale(StereoBuffer& buffer, float gain);
