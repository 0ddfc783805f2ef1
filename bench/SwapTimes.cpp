// Loaded into the player by bench/whole_show_timing.sh: writes the time of
// every buffer swap (seconds on the system's monotonic clock, one a line) to
// the file named by ZELVANE_SWAP_TIMES, so the frames of a whole show can be
// laid beside its recorded sound without changing the player.
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static FILE* log = [] {
        const char* path = std::getenv("ZELVANE_SWAP_TIMES");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    realSwap(window);
    if (!log) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(log, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fflush(log);
}
