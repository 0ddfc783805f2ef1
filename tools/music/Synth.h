#pragma once
// The show's small synthesizer: plays a list of notes into a stereo buffer.
#include "tools/music/SynthParts.h"

#include <vector>

// Renders `frames` frames: pad and pulse ducking under the kick, lead and bell
// through a ping-pong echo of `echoFrames`, and snare, toms, crash, chords
// and the echoed lead into a small room as well. Deterministic: the noise of
// every drum hit is seeded from its position in the list.
StereoBuffer Render(const std::vector<NoteEvent>& events, int64_t frames, int64_t echoFrames);

// Plays one note alone into `out`; `seed` picks a drum's noise.
void PlayNote(StereoBuffer& out, const NoteEvent& note, uint32_t seed);

// The largest absolute sample of either channel.
float Peak(const StereoBuffer& buffer);

// Multiplies both channels by `gain`.
void Scale(StereoBuffer& buffer, float gain);
