#include "tests/render/TestPrograms.h"

#include <gtest/gtest.h>

#include <vector>

const char* const TestFullscreenVertexText = R"(#version 430
out vec2 texcoord;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    texcoord = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

namespace {
GLuint CompileStage(GLenum type, const char* text) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ADD_FAILURE() << "test shader does not compile:\n" << log << "\n" << text;
    }
    return shader;
}
}  // namespace

GLuint BuildTestProgram(const char* vertexText, const char* fragmentText) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, CompileStage(GL_VERTEX_SHADER, vertexText));
    glAttachShader(program, CompileStage(GL_FRAGMENT_SHADER, fragmentText));
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        ADD_FAILURE() << "test program does not link:\n" << log;
    }
    return program;
}

std::string FragmentText(const std::string& declarations, const std::string& body) {
    return "#version 430\nin vec2 texcoord;\n" + declarations + "\nvoid main() {\n" + body + "\n}\n";
}

void ReadTexel(GLuint texture, int level, int x, int y, float rgba[4]) {
    GLint previous = 0, width = 0, height = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    std::vector<float> pixels(static_cast<size_t>(width * height * 4));
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_FLOAT, pixels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    for (int c = 0; c < 4; ++c) rgba[c] = pixels[static_cast<size_t>((y * width + x) * 4 + c)];
}

void ReadPixel(int x, int y, float rgba[4]) { glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, rgba); }
