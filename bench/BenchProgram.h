#pragma once
// A program of one built-in vertex stage and a fragment text the benchmark
// made itself (a counting or calibration variant): 0 when it does not link.
#include <string>

#include "render/GlEntryTable.h"
#include "shaders/ShaderLibrary.h"

inline GLuint LinkBenchProgram(int vertexStage, const std::string& fragmentText) {
    const char* texts[2] = {ShaderStageTexts[vertexStage], fragmentText.c_str()};
    const GLenum types[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    GLuint program = glCreateProgram();
    for (int i = 0; i < 2; ++i) {
        GLuint shader = glCreateShader(types[i]);
        glShaderSource(shader, 1, &texts[i], nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}
