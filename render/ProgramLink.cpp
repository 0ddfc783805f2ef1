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

std::string ShaderInfoLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

std::string ProgramInfoLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}
