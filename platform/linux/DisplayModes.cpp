/*
 * Lists the primary display's modes through SDL, one index per call, and reports four-byte formats
 * as 32 bits.
 */
#include "platform/linux/DisplayModes.h"

#include "platform/Platform.h"
#include "platform/linux/VideoSubsystem.h"

#include <SDL2/SDL.h>

#include <climits>

namespace platform {

int32_t sdl::BitsPerPixelOf(uint32_t sdlPixelFormat) {
    if (SDL_BYTESPERPIXEL(sdlPixelFormat) == 4) return 32;
    return static_cast<int32_t>(SDL_BITSPERPIXEL(sdlPixelFormat));
}

bool GetDisplayMode(uint32_t index, DisplayMode& mode) {
    // SDL takes an int index, so an index past INT_MAX is refused rather than turned negative.
    if (!sdl::StartVideo() || index > static_cast<uint32_t>(INT_MAX)) return false;
    SDL_DisplayMode sdlMode;
    if (SDL_GetDisplayMode(0, static_cast<int>(index), &sdlMode) != 0) return false;
    mode.width = sdlMode.w;
    mode.height = sdlMode.h;
    mode.bitsPerPixel = sdl::BitsPerPixelOf(sdlMode.format);
    return true;
}

}  // namespace platform
