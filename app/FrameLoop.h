#pragma once
#include <cstdint>

// True while the show has time left at this clock: the Project's length must
// be strictly greater than the clock in beats.
bool ShowContinuesAt(uint32_t samples, float projectLength);

// Renders the show until the clock reaches its end or Escape is pressed. Each
// turn reads the clock, then either handles one window message or renders
// and presents one frame; there is no sleep and no frame limit.
void RunFrameLoop();
