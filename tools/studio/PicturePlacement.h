#pragma once
// Puts the show's picture where the panels leave room for it. The output
// draws its picture at the window's lower left corner, where it draws in the
// capture tool: the grade's grain and dither are hashed from interpolated
// texture coordinates, and their rounding changes with the picture's place
// in the window, so a picture drawn elsewhere differs in its last bits. The
// finished picture is then copied, unchanged, to its place.
#include <cstdint>

#include "tools/studio/StudioWindow.h"

class PicturePlacement {
public:
    ~PicturePlacement();
    // False when the context cannot copy between framebuffers.
    bool Start();
    // Moves the picture of picture.width x picture.height at the lower left
    // corner of the window's back buffer to `picture` (counted from the top
    // of a window `windowHeight` high) and clears the rest to black.
    void Place(const WindowRect& picture, int windowHeight);

private:
    uint32_t texture_ = 0, framebuffer_ = 0;
    int width_ = 0, height_ = 0;
    void* blit_ = nullptr;
};
