#pragma once
// SDL's video subsystem, started once and shared by the mode list, the player
// window and the hidden test surface.

namespace platform::sdl {

// Starts SDL video on first use; false when no display can be reached.
bool StartVideo();

// Leaves full screen (the desktop mode comes back) and closes SDL, so the
// display is left as it was found whichever way the process ends.
void StopVideo();

}  // namespace platform::sdl
