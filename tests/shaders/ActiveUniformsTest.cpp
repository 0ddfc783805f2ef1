#include "tests/shaders/ShaderTestRig.h"

#include <algorithm>
#include <set>

namespace {
// Per program: the parameter and engine locations its code reads, which the
// linked program must therefore report as active.
const std::vector<int> readLocations[10] = {
    {1, 2, 3, 10, 666, 667, 101, 107, 112, 1000},
    {101},
    {9, 10, 11, 12, 1000},
    {9, 10, 11, 12, 1000},
    {811, 816, 1000},
    {750, 751, 1000},
    {202, 204, 205},
    {1, 2, 3, 4, 11, 12, 13, 20, 991, 1000},
    {1, 2, 3, 10, 11, 12, 13, 15, 1000},
    {100, 807, 808, 809, 900, 901, 902, 903, 929, 930, 931, 932, 933, 934, 935, 936, 992, 993, 994},
};

std::set<int> ActiveLocations(GLuint program) {
    std::set<int> locations;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint u = 0; u < count; ++u) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, u, sizeof name, &length, &size, &type, name);
        locations.insert(glGetUniformLocation(program, name));
    }
    return locations;
}
}  // namespace

using ActiveUniforms = ShaderProgramTest;

TEST_F(ActiveUniforms, EveryLocationTheCodeReadsIsActive) {
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE("program " + std::to_string(index));
        ASSERT_NO_FATAL_FAILURE(UseProgram(index));
        auto active = ActiveLocations(program);
        for (int location : readLocations[index]) EXPECT_EQ(active.count(location), 1u) << location;
        glDeleteProgram(program);
        program = 0;
    }
}

// Nothing writes location 0 and the frame counter feeds only the programs
// that read it; program 8's frameno at 0 must stay out of the engine's reach.
TEST_F(ActiveUniforms, FrameCounterIsActiveOnlyWhereItIsRead) {
    const bool readsFrameCounter[10] = {false, false, false, false, false, false, false, false, false, true};
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE("program " + std::to_string(index));
        ASSERT_NO_FATAL_FAILURE(UseProgram(index));
        EXPECT_EQ(ActiveLocations(program).count(100), readsFrameCounter[index] ? 1u : 0u);
        glDeleteProgram(program);
        program = 0;
    }
}
