#include "platform/linux/VideoSubsystem.h"

#include <SDL2/SDL.h>

namespace platform::sdl {

bool StartVideo() {
    static const bool started = [] {
        // GL entry points are looked up through GLX, so the window must be an X11 one.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    return started;
}

void StopVideo() {
    if (SDL_WasInit(0) == 0) return;
    // The context must not stay current on a window SDL is about to destroy.
    if (SDL_GL_GetCurrentContext() != nullptr) SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    SDL_Quit();
}

}  // namespace platform::sdl
