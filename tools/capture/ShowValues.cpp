#include "tools/capture/ShowValues.h"

// The built-in show's length until the graph publishes its own.
float ShowLengthBeats() { return 143.0f; }

bool ShowValuesAvailable() { return false; }

void PrintShowValues(std::FILE*, uint32_t) {}
