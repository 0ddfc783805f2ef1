#pragma once
#include <cstdint>

// The chosen display mode and the 4:3 picture inside it, set once by the
// display-mode dialog and read for the rest of the run.
extern int32_t DisplayWidth;
extern int32_t DisplayHeight;
extern int32_t RenderWidth;
extern int32_t RenderHeight;
