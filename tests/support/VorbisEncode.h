#pragma once
// Music files for tests and benchmarks, made on the spot rather than kept as
// binaries.
#include "tools/music/VorbisEncoder.h"

#include <cstdint>
#include <vector>

// A few sine tones per channel with a slow swell, interleaved, in -1..1.
std::vector<float> SynthesiseTones(int64_t frames, int channels, int framesPerSecond);
