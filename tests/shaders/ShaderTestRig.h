#pragma once
// Small raw-GL harness for driving one shader program on a tiny float target.
#include "render/GlEntryTable.h"

#include <map>
#include <string>
#include <vector>

constexpr int ShaderProgramCount = 11;

// Index of the program's first entry in the stage table, and its entry count.
int FirstStage(int program);
int StageCount(int program);
// GL stage type of a stage-table entry.
GLenum StageType(int stage);

// Compiles and links the given (type, text) stages; log collects every
// compile and link message. Returns 0 when compiling or linking failed.
GLuint LinkStages(const std::vector<std::pair<GLenum, const char*>>& stages, std::string& log);
// The same for one program of the library.
GLuint LinkLibraryProgram(int program, std::string& log);

// An RGBA32F texture of w x h texels (rgba holds 4 floats per texel, bottom
// row first), clamped at the edges; mipmapped when asked.
GLuint MakeTexture(int w, int h, const std::vector<float>& rgba, bool mipmaps = false);
GLuint MakeUniformTexture(int w, int h, float r, float g, float b, float a, bool mipmaps = false);

// A framebuffer with colorCount RGBA32F textures and optionally a depth texture.
struct TestTarget {
    TestTarget(int width, int height, int colorCount, bool withDepth = false);
    ~TestTarget();
    TestTarget(const TestTarget&) = delete;
    TestTarget& operator=(const TestTarget&) = delete;

    // Binds the framebuffer and viewport, clears colour to `clear` and depth to 1.
    void Begin(float clear = 0.0f);
    void End();
    // All four channels of one attachment, bottom row first.
    std::vector<float> Read(int attachment) const;
    std::vector<float> ReadDepth() const;

    int width;
    int height;
    GLuint framebuffer = 0;
    std::vector<GLuint> colors;
    GLuint depth = 0;
};

// Binds texture w to unit u.
void BindTexture(int unit, GLuint texture);
// Draws the fullscreen triangle into target with program, which stays current.
void DrawFullscreen(TestTarget& target, GLuint program);

// What a stage text declares: location -> component count of every float
// uniform, and binding -> name of every 2D sampler.
std::map<int, int> DeclaredFloatUniforms(const std::string& text);
std::map<int, std::string> DeclaredSamplers(const std::string& text);

// One RGBA texel of a read-back picture.
struct Texel {
    float r, g, b, a;
};
Texel TexelAt(const std::vector<float>& picture, int width, int x, int y);

#include <gtest/gtest.h>

// Fixture for tests of one library program: links it fresh (so every uniform
// starts at its initializer), makes it current, and releases what the test
// made through it.
class ShaderProgramTest : public ::testing::Test {
protected:
    void TearDown() override;
    // Use as ASSERT_NO_FATAL_FAILURE(UseProgram(n)).
    void UseProgram(int index);
    // A texture owned by the fixture, bound to unit.
    GLuint Input(int unit, GLuint texture);

    GLuint program = 0;
    std::vector<GLuint> textures;
};
