#pragma once
// A look-ahead peak limiter for the whole mix: the few peaks where kick,
// snare and bass meet are turned down, smoothly and a moment in advance, so
// the rest of the music can be louder under the same ceiling.
#include "tools/music/SynthParts.h"

// Scales `mix` so no sample of either channel exceeds `ceiling`.
void Limit(StereoBuffer& mix, float ceiling);
