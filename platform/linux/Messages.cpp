// The player window's messages: Escape ends the show, every other key is
// swallowed, closing the window ends the process at once.
#include "platform/Platform.h"

#include <SDL2/SDL.h>

namespace platform {
namespace {

// Escape only asks for the end; like a posted quit message it is picked up by
// the next turn of the frame loop.
bool quitPosted = false;

}  // namespace

PumpResult PumpOneMessage() {
    if (quitPosted) return PumpResult::Quit;
    SDL_Event event;
    if (!SDL_PollEvent(&event)) return PumpResult::NoMessage;
    switch (event.type) {
    case SDL_QUIT:
        ExitProcess(0);
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) ExitProcess(0);
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE) quitPosted = true;
        break;
    default:
        break;
    }
    return PumpResult::Dispatched;
}

}  // namespace platform
