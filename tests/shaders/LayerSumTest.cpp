/*
 * Tests library program 1, which sums the textures on units 0 to 3 according to a count at
 * location 101, by drawing fullscreen into a small target.
 */
#include "tests/shaders/ShaderTestRig.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

TEST(LayerSum, AddsAsManyInputsAsTheTruncatedCountSays) {
    ASSERT_TRUE(RequireGlContext());
    std::string log;
    GLuint program = LinkLibraryProgram(1, log);
    ASSERT_NE(program, 0u) << log;
    // Powers of ten show which layers went into the sum; negative alpha shows
    // that nothing is clamped.
    GLuint layers[4] = {
        MakeUniformTexture(2, 2, 1, 2, 3, -1),
        MakeUniformTexture(2, 2, 10, 20, 30, -10),
        MakeUniformTexture(2, 2, 100, 200, 300, -100),
        MakeUniformTexture(2, 2, 1000, 2000, 3000, -1000),
    };
    for (int unit = 0; unit < 4; ++unit) BindTexture(unit, layers[unit]);
    struct Case {
        float numInputs;
        float expectedRed;
    } cases[] = {{-1.0f, 0}, {0.0f, 0}, {0.9f, 0}, {1.0f, 1}, {2.9f, 11}, {3.0f, 111}, {7.0f, 1111}};
    TestTarget target(3, 3, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numInputs);
        // The program is rebound before each count so the uniform write lands on it.
        glUseProgram(program);
        glUniform1f(101, c.numInputs);
        DrawFullscreen(target, program);
        // The layers are uniform, so the centre texel of the 3 by 3 target stands for all of them.
        Texel t = TexelAt(target.Read(0), 3, 1, 1);
        EXPECT_EQ(t.r, c.expectedRed);
        EXPECT_EQ(t.g, 2 * c.expectedRed);
        EXPECT_EQ(t.b, 3 * c.expectedRed);
        EXPECT_EQ(t.a, -c.expectedRed);
    }
    // Units are unbound before deletion so none points at a deleted texture.
    for (int unit = 0; unit < 4; ++unit) BindTexture(unit, 0);
    glDeleteTextures(4, layers);
    glDeleteProgram(program);
}

TEST(LayerSum, UnwrittenCountAddsOnlyTheFirstInput) {
    ASSERT_TRUE(RequireGlContext());
    std::string log;
    GLuint program = LinkLibraryProgram(1, log);
    ASSERT_NE(program, 0u) << log;
    GLuint first = MakeUniformTexture(2, 2, 0.25f, 0.5f, 0.75f, 1.0f);
    // The second layer's 5s would show in every channel if it were summed.
    GLuint second = MakeUniformTexture(2, 2, 5, 5, 5, 5);
    BindTexture(0, first);
    BindTexture(1, second);
    TestTarget target(2, 2, 1);
    // Location 101 is never written, so the count keeps the program's initial value, and the
    // checks expect that value to sum unit 0 alone.
    DrawFullscreen(target, program);
    Texel t = TexelAt(target.Read(0), 2, 0, 0);
    EXPECT_EQ(t.r, 0.25f);
    EXPECT_EQ(t.a, 1.0f);
    BindTexture(0, 0);
    BindTexture(1, 0);
    glDeleteTextures(1, &first);
    glDeleteTextures(1, &second);
    glDeleteProgram(program);
}
