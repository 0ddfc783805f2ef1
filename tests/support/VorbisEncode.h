#pragma once
// Music files for tests and benchmarks, made on the spot rather than kept as
// binaries.
#include <cstdint>
#include <vector>

// A few sine tones per channel with a slow swell, interleaved, in -1..1.
std::vector<float> SynthesiseTones(int64_t frames, int channels, int framesPerSecond);

// Encodes interleaved samples as one Ogg Vorbis stream.
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& interleaved, int channels, int framesPerSecond,
                                  float quality = 0.3f);
