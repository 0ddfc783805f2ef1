#pragma once
// The show's plain values as they stand after the last evaluated frame.
#include <cstdint>
#include <cstdio>

// The show's length in beats, known once the Project is loaded.
float ShowLengthBeats();

// Prints, as one JSON object, the clock and the outputs of every node that
// holds plain values (time, curve, camera, delay, round, switch, value nodes).
void PrintShowValues(std::FILE* out, uint32_t samples);
