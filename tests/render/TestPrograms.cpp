/*
 * Helpers for tests that draw with tiny hand-written programs. `BuildTestProgram` links a vertex
 * text and a fragment text and turns compile or link problems into non-fatal test failures.
 * `FragmentText` wraps a body into a version 430 stage that reads the vertex text's `texcoord`.
 * `ReadTexel` and `ReadPixel` read results back as floats.
 */
#include "tests/render/TestPrograms.h"

#include <gtest/gtest.h>

#include "render/CheckedProgram.h"

#include <vector>

// Vertex 0 goes to (-1,-1), vertex 1 to (3,-1) and vertex 2 to (-1,3), so one triangle covers the
// whole [-1,1] viewport. The texcoord is corner*0.5+0.5, which runs from 0 to 1 across the visible
// square.
const char* const TestFullscreenVertexText = R"(#version 430
out vec2 texcoord;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    texcoord = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

GLuint BuildTestProgram(const char* vertexText, const char* fragmentText) {
    const CheckedProgram built = BuildCheckedProgram({{GL_VERTEX_SHADER, vertexText}, {GL_FRAGMENT_SHADER, fragmentText}});
    const char* texts[] = {vertexText, fragmentText};
    // `texts[s]` is printed under stage s's log, in the order the two stages were listed.
    for (size_t s = 0; s < built.stages.size(); ++s)
        if (!built.stages[s].compiled)
            ADD_FAILURE() << "test shader does not compile:\n" << built.stages[s].log << "\n" << texts[s];
    if (!built.linked) ADD_FAILURE() << "test program does not link:\n" << built.linkLog;
    // The program is returned even after a failure, because `ADD_FAILURE` does not stop the test.
    return built.program;
}

std::string FragmentText(const std::string& declarations, const std::string& body) {
    return "#version 430\nin vec2 texcoord;\n" + declarations + "\nvoid main() {\n" + body + "\n}\n";
}

void ReadTexel(GLuint texture, int level, int x, int y, float rgba[4]) {
    GLint previous = 0, width = 0, height = 0;
    // Saves the current 2D binding and restores it afterwards, so the caller's texture state is
    // unchanged.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    std::vector<float> pixels(static_cast<size_t>(width * height * 4));
    // `glGetTexImage` reads the whole level, so the buffer holds width*height RGBA floats and the
    // texel is picked at (y*width+x)*4.
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_FLOAT, pixels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    for (int c = 0; c < 4; ++c) rgba[c] = pixels[static_cast<size_t>((y * width + x) * 4 + c)];
}

// Coordinates count from the bottom-left corner, as `glReadPixels` does.
void ReadPixel(int x, int y, float rgba[4]) { glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, rgba); }
