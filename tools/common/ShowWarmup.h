#pragma once
#include <cstdint>

// Frames the tools draw before the first one that counts: anti-aliasing and
// motion blur read earlier frames, and after this many the picture is the one
// the player shows at that moment (docs/capture.md).
constexpr int32_t ShowWarmupFrames = 24;
