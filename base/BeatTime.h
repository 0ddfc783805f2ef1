#pragma once
#include <cstdint>

// 44100 samples per second at 105 beats per minute.
constexpr float SamplesPerBeat = 25200.0f;

// The music clock in beats, computed the same way wherever the show's time is
// needed: the unsigned sample count to single precision, then divided.
inline float BeatTimeFromClock(uint32_t samples) { return static_cast<float>(samples) / SamplesPerBeat; }
