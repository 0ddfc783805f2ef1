#include "platform/linux/VideoSubsystem.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace platform::sdl {
namespace {

// A render-farm node or a CI machine has Mesa but no display server: SDL's
// offscreen driver then gives an EGL surface with the same renderer.
bool NoDisplayServer() {
    const char* display = std::getenv("DISPLAY");
    return display == nullptr || *display == '\0';
}

}  // namespace

bool StartVideo() {
    static const bool started = [] {
        // With a display, GL entry points are looked up through GLX, so the
        // window must be an X11 one.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, NoDisplayServer() ? "offscreen" : "x11");
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    return started;
}

bool UsesOffscreenDriver() {
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver != nullptr && SDL_strcmp(driver, "offscreen") == 0;
}

void StopVideo() {
    if (SDL_WasInit(0) == 0) return;
    // The context must not stay current on a window SDL is about to destroy.
    if (SDL_GL_GetCurrentContext() != nullptr) SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    SDL_Quit();
}

}  // namespace platform::sdl
