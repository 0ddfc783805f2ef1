#pragma once
// The score laid out in time: every note each instrument plays, in samples.
#include "tools/music/Score.h"

#include <cstdint>
#include <vector>

#include "base/SampleRate.h"

struct NoteEvent {
    Instrument instrument;
    int64_t start = 0;  // sample frame
    int64_t gate = 0;   // frames the note is held; the instrument's release follows
    int note = 0;       // MIDI note (drums other than the tom ignore it)
    float velocity = 1.0f;    // 0..1
    float brightness = 1.0f;  // 0..1, how far the pulse's filter has opened
    bool toLeft = false;      // the pulse's side: its notes go left and right in turn
};

// Frames per beat at the score's tempo (25200 at 105 beats per minute).
int64_t FramesPerBeat(const Score& score);

// Every note of the score, ordered by start.
std::vector<NoteEvent> Arrange(const Score& score);
