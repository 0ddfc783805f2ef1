/*
 * Fills all 23 stage slots with the same minimal GLSL 4.30 stage whose main does nothing.
 */
#include "shaders/ShaderLibrary.h"

namespace {
const char* const empty = "#version 430\nvoid main() {}\n";
}

const char* const ShaderStageTexts[ShaderStageCount] = {
    empty, empty, empty, empty, empty, empty, empty, empty, empty, empty, empty, empty,
    empty, empty, empty, empty, empty, empty, empty, empty, empty, empty, empty,
};
