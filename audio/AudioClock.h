#pragma once
#include <cstdint>

// Sample frames played by the music device since playback started: the one
// clock every animated value derives from. Where there is no sound to follow
// (no device, no playable music) it counts 44100 frames a second from when
// the sound would have started, and after music that ended before the show
// it carries on from the music's end at that pace. 0 before the start and
// after MusicStop.
uint32_t ReadAudioClock();

// Tool and test hook: the off-screen show (tools/common/OffscreenShow.cpp),
// the studio and the benchmarks drive the show from a clock of their own
// instead of the music device, tests through tests/support/ScopedHook.h.
// Null puts the device back.
using ClockSource = uint32_t (*)();
void HookClockSource(ClockSource source);
