/*
 * Checks that pixel formats taking four bytes per pixel count as 32 bits, whatever depth SDL gives
 * them.
 */
#include "platform/linux/DisplayModes.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

TEST(DisplayModes, FourBytesPerPixelCountAs32Bits) {
    struct Case {
        uint32_t format;
        int32_t bits;
    };
    // RGB888 carries padding, yet counts as 32.
    for (const Case& c : {Case{SDL_PIXELFORMAT_RGB888, 32}, Case{SDL_PIXELFORMAT_ARGB8888, 32},
                          Case{SDL_PIXELFORMAT_RGB24, 24}, Case{SDL_PIXELFORMAT_RGB565, 16},
                          Case{SDL_PIXELFORMAT_INDEX8, 8}}) {
        EXPECT_EQ(platform::sdl::BitsPerPixelOf(c.format), c.bits) << SDL_GetPixelFormatName(c.format);
    }
}
