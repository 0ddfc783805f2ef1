#include "platform/Platform.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace platform {

void ShowMessageBox(const char* text, const char* caption) {
    // Without a display the box cannot appear; the message must still reach someone.
    if (SDL_ShowSimpleMessageBox(0, caption, text, nullptr) != 0) std::fprintf(stderr, "%s: %s\n", caption, text);
}

}  // namespace platform
