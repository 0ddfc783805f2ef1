#pragma once
// Draft play: the studio draws a frame a second or two on a slow machine, so
// the previous camera that motion blur and anti-aliasing read (a delay node's
// output) would be that of a frame long gone, and the blur would smear the
// whole picture. Evaluating the delay nodes, and the values they read, once
// at the clock of 1/60 s earlier just before the frame puts the camera of a
// 60 frames-a-second play there instead. Nothing is drawn.

// Evaluates every delay node of TheGraph, with what it reads, at the music
// clock as it stands, as a frame of its own.
void EvaluateDelayedValues();
