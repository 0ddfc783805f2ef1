/*
 * Compiles each stage into a new shader, attaches it and links the program, reporting each step to
 * an optional watch; nothing here checks status. InfoLog reads the log length first, then fetches
 * the log into a buffer of that size.
 */
#include "render/ProgramLink.h"

#include <cstring>

void CompileAndLink(GLuint program, const ProgramStage* stages, int count, ProgramWatch* watch) {
    for (int s = 0; s < count; ++s) {
        const GLuint shader = glCreateShader(stages[s].type);
        glShaderSource(shader, 1, &stages[s].text, nullptr);
        glCompileShader(shader);
        if (watch) watch->StageCompiled(s, shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    if (watch) watch->ProgramLinked(program);
}

namespace {

// Shaders and programs keep their logs alike, behind calls of the same shape.
std::string InfoLog(GLuint object, PFNGLGETSHADERIVPROC getParameter, PFNGLGETSHADERINFOLOGPROC getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // A reported length of 0 still gets a one-byte buffer, leaving room for the closing zero.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // Cutting at the first zero drops the terminator that the reported length includes.
    log.resize(std::strlen(log.c_str()));
    return log;
}

}  // namespace

std::string ShaderInfoLog(GLuint shader) { return InfoLog(shader, glGetShaderiv, glGetShaderInfoLog); }

std::string ProgramInfoLog(GLuint program) { return InfoLog(program, glGetProgramiv, glGetProgramInfoLog); }
