#pragma once
// A program of one built-in vertex stage and a fragment text the benchmark
// made itself (a counting or calibration variant): 0 when it does not link.
#include <string>

#include "render/CheckedProgram.h"
#include "shaders/ShaderLibrary.h"

inline GLuint LinkBenchProgram(int vertexStage, const std::string& fragmentText) {
    return BuildCheckedProgram({{GL_VERTEX_SHADER, ShaderStageTexts[vertexStage]},
                                {GL_FRAGMENT_SHADER, fragmentText.c_str()}})
        .program;
}
