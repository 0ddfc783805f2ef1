#pragma once
// Puts the show's picture where the panels leave room for it. On llvmpipe a
// full-screen pass's interpolated texture coordinates differ in their last
// bits with where the picture lies in the framebuffer's stored pixels, and
// the grade's grain and dither hash those bits: moved sideways by 2 pixels, a
// picture differs in 15% of its pixels, by up to 6 of 255. A window stores
// its top row first. The capture tool's surface is exactly the picture, so
// its picture starts at the first stored pixel; the studio's output draws at
// the window's upper left corner, which is stored there too, and its picture
// is the capture tool's to the bit. The finished picture is then copied,
// unchanged, to its place.
#include <cstdint>

#include "tools/studio/StudioWindow.h"

class PicturePlacement {
public:
    ~PicturePlacement();
    // False when the context cannot copy between framebuffers.
    bool Start();
    // Moves the picture of picture.width x picture.height at the upper left
    // corner of the window's back buffer to `picture` (counted from the top
    // of a window `windowHeight` high) and clears the rest to black.
    void Place(const WindowRect& picture, int windowHeight);

private:
    uint32_t texture_ = 0, framebuffer_ = 0;
    int width_ = 0, height_ = 0;
    void* blit_ = nullptr;
};
