#pragma once
#include <cstdint>

// Sample frames played by the music device since playback started; 0 while
// no device is open. The one clock every animated value derives from.
uint32_t ReadAudioClock();

// Tools and tests drive the show from a clock of their own instead of the
// music device; null puts the device back.
using ClockSource = uint32_t (*)();
void SetClockSource(ClockSource source);
