#pragma once
// The show's plain values as they stand after the last evaluated frame.
#include <cstdint>
#include <cstdio>

// The show's length in beats, known once the Project is loaded.
float ShowLengthBeats();

// A frame that evaluates only the plain-value nodes and what they read, in
// the order a full frame would: the values come out as a full frame leaves
// them, without the cost of drawing a picture nobody looks at.
void EvaluateShowValues();

// Prints, as one JSON object, the clock and the outputs of every node that
// holds plain values (time, curve, camera, delay, round, switch, value nodes);
// outputs that name GL objects print as null. `rangeFrames`, when 0 or more,
// is printed as the frame count of the range that clock starts.
void PrintShowValues(std::FILE* out, uint32_t samples, int64_t rangeFrames = -1);
