#pragma once
// Tiny shader programs for checking the binding and drawing code without the
// show's own texts.
#include "render/GlEntryTable.h"

#include <string>

// The fullscreen triangle: three corners chosen by the vertex index.
extern const char* const TestFullscreenVertexText;

// Compiles and links the two texts; fails the calling test on a compile or link error.
GLuint BuildTestProgram(const char* vertexText, const char* fragmentText);

// A fragment text at version 430 with the given body after the declarations.
std::string FragmentText(const std::string& declarations, const std::string& body);

// Reads texel (x, y) of level `level` of a 2-D texture as RGBA floats.
void ReadTexel(GLuint texture, int level, int x, int y, float rgba[4]);
// Reads a pixel of the bound read framebuffer's colour attachment 0.
void ReadPixel(int x, int y, float rgba[4]);
