#pragma once
#include <cstdint>

// The music's sample frames per second: the rate the music is made, decoded
// and played at, and so the rate of the show's clock.
constexpr int32_t SampleRate = 44100;
