#pragma once
#include <cstdint>

namespace platform::sdl {

// SDL names a 32-bit desktop mode by its 24 significant bits; what the player
// asks for is a mode of four bytes per pixel, so those count as 32.
int32_t BitsPerPixelOf(uint32_t sdlPixelFormat);

}  // namespace platform::sdl
