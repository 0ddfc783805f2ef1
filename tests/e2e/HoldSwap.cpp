// Loaded into the player by the end-to-end tests: freezes it right after one
// chosen buffer swap, so a frame that is on screen only for a moment (a step
// of the loading bar) can be looked at for as long as the test needs. A
// person on a slow machine sees the same picture, only for less time.
//
//   ZELVANE_E2E_HOLD_SWAP  which swap to hold after (1 is the first)
//   ZELVANE_E2E_HOLD_DIR   folder: "held" appears there while frozen, and the
//                          player goes on once "release" appears
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int PollMilliseconds = 50;
constexpr int LongestHoldSeconds = 900;

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The swap may still sit in the player's request queue; the test must see it.
void FlushToScreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) XSync(info.info.x11.display, False);
}

void Hold(SDL_Window* window, const std::string& folder) {
    FlushToScreen(window);
    if (FILE* held = std::fopen((folder + "/held").c_str(), "w")) std::fclose(held);
    for (int waited = 0; waited < LongestHoldSeconds * 1000 && !Exists(folder + "/release"); waited += PollMilliseconds)
        usleep(PollMilliseconds * 1000);
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static int swaps = 0;
    realSwap(window);
    const char* holdAt = std::getenv("ZELVANE_E2E_HOLD_SWAP");
    const char* folder = std::getenv("ZELVANE_E2E_HOLD_DIR");
    if (holdAt != nullptr && folder != nullptr && ++swaps == std::atoi(holdAt)) Hold(window, folder);
}
