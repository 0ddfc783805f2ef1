#pragma once
// SDL's video subsystem, started once and shared by the mode list, the player
// window and the hidden test surface.

namespace platform::sdl {

// Starts SDL video on first use: on the X display when there is one, off
// screen (EGL) when DISPLAY is unset. False when neither can be had.
bool StartVideo();

// True when SDL draws without a display server, so GL names come from EGL.
bool UsesOffscreenDriver();

// Leaves full screen (the desktop mode comes back) and closes SDL, so the
// display is left as it was found whichever way the process ends.
void StopVideo();

}  // namespace platform::sdl
