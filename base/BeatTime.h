#pragma once
#include <cstdint>

#include "base/SampleRate.h"

// 44100 samples per second at 105 beats per minute.
constexpr float SamplesPerBeat = 25200.0f;
static_assert(SamplesPerBeat * 105 == SampleRate * 60.0f, "the show plays at 105 beats per minute");

// The music clock in beats, computed the same way wherever the show's time is
// needed: the unsigned sample count to single precision, then divided.
inline float BeatTimeFromClock(uint32_t samples) { return static_cast<float>(samples) / SamplesPerBeat; }
