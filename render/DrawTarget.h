#pragma once
// Bracketing a draw into a framebuffer the node received: framebuffer 0 is
// the window, drawn inside the centred 4:3 picture; any other is drawn whole,
// at the size of its colour attachment 0.
#include "render/GlEntryTable.h"

#include <cstdint>

struct DrawTargetState {
    int32_t width = 0;
    int32_t height = 0;
    GLint savedFramebuffer = 0;
    GLint savedViewport[4] = {};
};

DrawTargetState BeginDrawTarget(GLuint framebuffer);
void EndDrawTarget(const DrawTargetState& state);
