#pragma once
// The drum kit: kick, snare, closed and open hats, crash and tom. Every hit
// fades to exactly zero before its sound ends.
#include "tools/music/SynthParts.h"

// Plays one drum hit into `out`; `seed` picks its noise, so the same seed
// gives the same hit.
void PlayDrum(StereoBuffer& out, const NoteEvent& hit, uint32_t seed);

// True for the instruments PlayDrum plays.
bool IsDrum(Instrument instrument);
