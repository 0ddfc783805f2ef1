/*
 * Tests library program 4, which reads the picture on unit 1 and writes dirt light scaled by the
 * strength at location 816. Location 811 is also set and the texel size goes to 1000.
 */
#include "tests/shaders/ShaderTestRig.h"

#include <cmath>

namespace {
constexpr int dirtProgram = 4;
constexpr int size = 24;
}  // namespace

using LensDirt = ShaderProgramTest;

TEST_F(LensDirt, NoDirtOrNoLightGivesOpaqueBlack) {
    struct Case {
        const char* name;
        float dirt;
        float light;
    } cases[] = {{"dirt 0", 0.0f, 50.0f}, {"negative dirt", -1.0f, 50.0f}, {"black picture", 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(UseProgram(dirtProgram));
        // The picture arrives on unit 1; unit 0 holds a decoy that must not show.
        Input(0, MakeUniformTexture(128, 128, 50.0f, 50.0f, 50.0f, 1.0f, true));
        Input(1, MakeUniformTexture(128, 128, c.light, c.light, c.light, 1.0f, true));
        glUniform1f(816, c.dirt);
        glUniform1f(811, 1.0f);
        glUniform2f(1000, 1.0f / size, 1.0f / size);
        TestTarget target(size, size, 1);
        DrawFullscreen(target, program);
        auto out = target.Read(0);
        for (int i = 0; i < size * size; ++i) {
            ASSERT_EQ(out[i * 4 + 0], 0.0f) << i;
            ASSERT_EQ(out[i * 4 + 1], 0.0f) << i;
            ASSERT_EQ(out[i * 4 + 2], 0.0f) << i;
            ASSERT_EQ(out[i * 4 + 3], 1.0f) << i;
        }
        // Each case resets the fixture so the next UseProgram starts with fresh textures.
        TearDown();
        textures.clear();
        program = 0;
    }
}

TEST_F(LensDirt, LitDirtShowsDiscsThatScaleWithStrength) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(dirtProgram));
    Input(1, MakeUniformTexture(128, 128, 50.0f, 50.0f, 50.0f, 1.0f, true));
    glUniform2f(1000, 1.0f / size, 1.0f / size);
    TestTarget target(size, size, 1);
    // The first draw uses the strength's initial value, because location 816 has not been written
    // yet.
    DrawFullscreen(target, program);
    auto weak = target.Read(0);
    // The checks below require every channel to double, matching twice the strength of the first
    // draw.
    glUniform1f(816, 0.2f);
    DrawFullscreen(target, program);
    auto strong = target.Read(0);
    int lit = 0;
    for (int i = 0; i < size * size; ++i) {
        for (int c = 0; c < 3; ++c) {
            ASSERT_TRUE(std::isfinite(weak[i * 4 + c]));
            ASSERT_GE(weak[i * 4 + c], 0.0f);
            EXPECT_NEAR(strong[i * 4 + c], 2.0f * weak[i * 4 + c], 1e-5f + 1e-5f * weak[i * 4 + c]);
        }
        EXPECT_EQ(weak[i * 4 + 3], 1.0f);
        lit += weak[i * 4] > 0.0f;
    }
    EXPECT_GT(lit, 0);
    // Some pixels must be lit and some must not, so the output forms discs rather than a flat
    // wash.
    EXPECT_LT(lit, size * size);
}
