#pragma once
// The studio: the show in a window with its music, a transport to move
// through it, live reload of the show source and the shaders, and an overlay.
#include "tools/studio/StudioOptions.h"

// Runs until Escape or the window is closed. Returns the exit code: 0, or 1
// after printing one line when the studio cannot start.
int RunStudio(const StudioOptions& options);
