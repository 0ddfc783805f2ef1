#pragma once
// A small room for the mix: parallel damped comb filters into all-pass
// diffusers, one set a channel with slightly different lengths so the tail
// is wide. The damping darkens the tail, as a real room's air does.
#include "tools/music/SynthParts.h"

// Adds the room's answer to `in`, scaled by `wet`, into `out`.
void AddReverb(const StereoBuffer& in, StereoBuffer& out, float wet);
