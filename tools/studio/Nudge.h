#pragma once
// The inspector's nudge: one step up or down on the value's decimal grid,
// a tenth of its leading decimal place (0.08 goes by 0.001, 1.6 by 0.1, 60
// by 1), at least a thousandth. The arithmetic is done on the number as the
// file reads it, so 1.4 nudged down is the float the file reads as 1.3, not
// one a bit above it that is written 1.3000001.

// The step for a value, as the slider's speed.
float NudgeStep(float value);

// The value one nudge up (`direction` 1) or down (-1).
float Nudged(float value, int direction);
