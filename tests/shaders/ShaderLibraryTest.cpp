/*
 * Checks the embedded stage texts. Each must start with the exact version line and contain no
 * include, and the external reference validator must accept each one. Each program must link with
 * an empty log, and the shared fullscreen vertex stage must map pixel centres to the expected
 * texcoord and vp.
 */
#include "shaders/ShaderLibrary.h"
#include "tests/shaders/ShaderTestRig.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char* Extension(GLenum type) {
    if (type == GL_VERTEX_SHADER) return "vert";
    if (type == GL_GEOMETRY_SHADER) return "geom";
    // Any type other than vertex or geometry gets the fragment extension.
    return "frag";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(ShaderLibrary, EveryStageIsCompleteInItself) {
    for (int i = 0; i < ShaderStageCount; ++i) {
        SCOPED_TRACE(ShaderStageFiles[i]);
        // 13 is the length of the version line with its newline, so a leading blank line or
        // another version fails.
        EXPECT_EQ(std::strncmp(ShaderStageTexts[i], "#version 430\n", 13), 0);
        EXPECT_EQ(std::strstr(ShaderStageTexts[i], "#include"), nullptr);
    }
}

TEST(ShaderLibrary, EveryProgramButTheMeshSharesOneFullscreenStage) {
    for (int program = 1; program < ShaderProgramCount; ++program) {
        // This compares pointers, not text: each program after program 0 must point at the very
        // stage text that entry 3 holds, which is program 1's first stage.
        EXPECT_EQ(ShaderStageTexts[FirstStage(program)], ShaderStageTexts[3]) << program;
        EXPECT_STREQ(ShaderStageFiles[FirstStage(program)], "fullscreen.vert");
    }
}

// Vendor drivers reject things Mesa lets through; the reference front end is
// the stricter judge of portable GLSL 4.30.
TEST(ShaderLibrary, ReferenceCompilerAcceptsEveryStage) {
    // system returns 0 only when the command exits with 0, so a missing tool fails here once
    // instead of failing at every stage.
    ASSERT_EQ(std::system("glslangValidator --version > /dev/null 2>&1"), 0)
        << "glslangValidator (glslang-tools) is not installed";
    for (int i = 0; i < ShaderStageCount; ++i) {
        // The extension tells the validator which stage to compile; the files land in the working
        // directory.
        const std::string file = "stage_" + std::to_string(i) + "." + Extension(StageType(i));
        std::ofstream(file) << ShaderStageTexts[i];
        const std::string logFile = file + ".log";
        const std::string command = "glslangValidator " + file + " > " + logFile + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << ShaderStageFiles[i] << ":\n" << ReadFile(logFile);
    }
}

TEST(ShaderLibrary, EveryProgramLinksWithAnEmptyLog) {
    ASSERT_TRUE(RequireGlContext());
    for (int program = 0; program < ShaderProgramCount; ++program) {
        std::string log;
        GLuint name = LinkLibraryProgram(program, log);
        EXPECT_NE(name, 0u) << "program " << program;
        // An empty log rules out warnings as well as errors.
        EXPECT_EQ(log, "") << "program " << program;
        glDeleteProgram(name);
    }
}

TEST(FullscreenStage, CentreOfAnyViewportIsTexcoordHalfAndVpZero) {
    ASSERT_TRUE(RequireGlContext());
    const char* probe = R"glsl(#version 430
in vec2 texcoord;
in vec2 vp;
layout (location=0) out vec4 out0;
void main() { out0 = vec4(texcoord, vp); }
)glsl";
    std::string log;
    GLuint program = LinkStages({{GL_VERTEX_SHADER, ShaderStageTexts[3]}, {GL_FRAGMENT_SHADER, probe}}, log);
    ASSERT_NE(program, 0u) << log;
    // All sizes are odd, so w / 2, h / 2 is the exact centre pixel.
    const int sizes[][2] = {{1, 1}, {5, 3}, {7, 7}, {9, 5}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TestTarget target(w, h, 1);
        DrawFullscreen(target, program);
        auto picture = target.Read(0);
        Texel centre = TexelAt(picture, w, w / 2, h / 2);
        EXPECT_FLOAT_EQ(centre.r, 0.5f);
        EXPECT_FLOAT_EQ(centre.g, 0.5f);
        EXPECT_NEAR(centre.b, 0.0f, 1e-6f);
        EXPECT_NEAR(centre.a, 0.0f, 1e-6f);
        Texel corner = TexelAt(picture, w, 0, 0);
        EXPECT_NEAR(corner.r, 0.5f / w, 1e-6f);
        EXPECT_NEAR(corner.g, 0.5f / h, 1e-6f);
        // The expected values imply vp = 2 * texcoord - 1. For w = 5 the corner centre has
        // texcoord 0.1 and vp -0.8.
        EXPECT_NEAR(corner.b, 1.0f / w - 1.0f, 1e-6f);
    }
    glDeleteProgram(program);
}
