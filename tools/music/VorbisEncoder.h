#pragma once
// Ogg Vorbis encoding through libvorbisenc, for the show's music and for
// tests that need music files.
#include <cstdint>
#include <vector>

// Encodes interleaved samples in -1..1 as one Ogg Vorbis stream; empty when
// the encoder does not accept the channel count, rate or quality.
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& interleaved, int channels, int framesPerSecond,
                                  float quality = 0.3f);
