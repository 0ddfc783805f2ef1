#pragma once
// What a curve output holds where no segment writes it depends on the frames
// drawn before: it keeps the value of the last frame inside a segment. The
// player only ever plays forward from the start, so there the held value is
// that of the forward play. A tool that starts a graph part way through the
// show (a capture at a beat, the studio after a seek or an edit) puts the
// same values in place first, so its picture does not depend on the way it
// came to the position.

#include <cstdint>

// Evaluates every curve node of TheGraph whose time comes from the music
// clock at the clocks of a forward play at `framePeriod` samples per frame,
// on the grid of frames that leads to `clock`: from the earliest such frame
// at or after the show's start up to, not including, `clock` itself. Only
// the curve nodes run; nothing is drawn, and the evaluator's bookkeeping is
// left as it was, so `clock` is then drawn as the next frame.
void PlayCurvesForward(uint32_t clock, double framePeriod);
