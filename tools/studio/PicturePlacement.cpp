/*
 * Moves the finished picture from the back buffer's upper left corner to its place in the window.
 * Place copies that corner into a texture attached to a framebuffer of its own, clears the whole
 * back buffer to black, and blits the copy back into the target rectangle. Start must have
 * succeeded before Place runs, because Place calls the entry point that Start looks up.
 */
#include "tools/studio/PicturePlacement.h"

#include <SDL2/SDL.h>

#include "render/GlEntryTable.h"

PicturePlacement::~PicturePlacement() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool PicturePlacement::Start() {
    // Not in the player's table, which the player must not start to need.
    blit_ = SDL_GL_GetProcAddress("glBlitFramebuffer");
    // A null address means the entry point is unavailable, and Start reports that as false.
    return blit_ != nullptr;
}

void PicturePlacement::Place(const WindowRect& picture, int windowHeight) {
    // Texture and framebuffer are made again only when the picture's size changes.
    if (picture.width != width_ || picture.height != height_) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (texture_) glDeleteTextures(1, &texture_);
        width_ = picture.width;
        height_ = picture.height;
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Nearest filtering and a copy of the same size keep every pixel as it was.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // GL counts rows from the bottom, so the window's top height_ rows begin at row windowHeight -
    // height_.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, windowHeight - height_, width_, height_);
    glBindTexture(GL_TEXTURE_2D, 0);

    // Scissor and colour mask would limit the clear; both are opened so that every pixel of the
    // window turns black.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // Turns the picture's y, counted from the top, into GL's row counted from the bottom: in a
    // 1000-high window, a 600-high picture at y 100 starts at row 300.
    const int bottom = windowHeight - picture.y - picture.height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination rectangles have the same size, so the blit copies without scaling.
    reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(blit_)(0, 0, width_, height_, picture.x, bottom,
                                                      picture.x + width_, bottom + height_, GL_COLOR_BUFFER_BIT,
                                                      GL_NEAREST);
    // Leaves the default framebuffer bound for both reading and drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
