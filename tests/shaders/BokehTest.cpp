/*
 * Tests the two bokeh passes on 8 by 8 float pictures whose alpha carries distances around the
 * focus. Program 2 reads the picture on unit 0 and writes two outputs. Program 3 combines inputs
 * on its units into one output. SetBokeh writes aperture, focus and maximum size to locations 9 to
 * 11 and the texel size to 1000, so it must be called after the program is bound.
 */
#include "tests/shaders/ShaderTestRig.h"

#include <cmath>

namespace {
constexpr int gatherProgram = 2;
constexpr int compositeProgram = 3;
constexpr int size = 8;

// Sharp-edged, varied colours with distances spread around the focus.
std::vector<float> Picture() {
    std::vector<float> rgba;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            rgba.insert(rgba.end(), {(x * 7 % 5) * 0.25f, (y * 3 % 4) * 0.5f, x == y ? 9.0f : 0.125f, 5.0f + 9.0f * x + y});
    return rgba;
}

void SetBokeh(float aperture, float focus, float maxSize) {
    glUniform1f(9, aperture);
    glUniform1f(10, focus);
    glUniform1f(11, maxSize);
    // One reciprocal serves both axes only because every picture here is square.
    glUniform2f(1000, 1.0f / size, 1.0f / size);
}
}  // namespace

using Bokeh = ShaderProgramTest;

TEST_F(Bokeh, MaxSizeOfOneOrLessCopiesEachPassExactly) {
    const auto picture = Picture();
    std::vector<float> particles;
    // Each particle texel has red -0.5 and a green that cycles through 0, 0.25 and 0.5. The checks
    // below expect the output red to rise by 0.5 and green by the particle's green, with blue and
    // alpha left as in the picture.
    for (int i = 0; i < size * size; ++i) particles.insert(particles.end(), {-0.5f, 0.25f * (i % 3), 0.0f, -7.0f});
    for (float maxSize : {1.0f, 0.5f, -3.0f}) {
        SCOPED_TRACE(maxSize);
        ASSERT_NO_FATAL_FAILURE(UseProgram(gatherProgram));
        Input(0, MakeTexture(size, size, picture));
        SetBokeh(20.0f, 30.0f, maxSize);
        TestTarget first(size, size, 2);
        DrawFullscreen(first, program);
        // With maxSize at or below 1, the first output must equal the input exactly, alpha
        // included.
        EXPECT_EQ(first.Read(0), picture);
        // TearDown and clearing the textures reset the fixture, so the composite stage starts with
        // no leftover inputs.
        TearDown();
        textures.clear();

        ASSERT_NO_FATAL_FAILURE(UseProgram(compositeProgram));
        Input(0, MakeTexture(size, size, picture));
        // Unit 1 is filled with 100s, which must not reach any output channel.
        Input(1, MakeUniformTexture(size, size, 100.0f, 100.0f, 100.0f, 100.0f));
        Input(2, MakeTexture(size, size, particles));
        SetBokeh(20.0f, 30.0f, maxSize);
        TestTarget second(size, size, 1);
        DrawFullscreen(second, program);
        auto out = second.Read(0);
        for (int i = 0; i < size * size; ++i) {
            EXPECT_EQ(out[i * 4 + 0], picture[i * 4 + 0] + 0.5f) << i;
            EXPECT_EQ(out[i * 4 + 1], picture[i * 4 + 1] + particles[i * 4 + 1]) << i;
            EXPECT_EQ(out[i * 4 + 2], picture[i * 4 + 2]) << i;
            EXPECT_EQ(out[i * 4 + 3], picture[i * 4 + 3]) << i;
        }
        TearDown();
        textures.clear();
        program = 0;
    }
}

// With the picture in focus every circle of confusion is 1: only the first
// tap of each line counts, and after both passes a flat picture is exactly
// itself again, with the circle of confusion 1 in alpha.
TEST_F(Bokeh, BothPassesKeepAFlatPictureInFocus) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(gatherProgram));
    Input(0, MakeUniformTexture(size, size, 0.75f, 2.0f, 0.125f, 30.0f));
    SetBokeh(20.0f, 30.0f, 10.0f);
    TestTarget first(size, size, 2);
    DrawFullscreen(first, program);
    auto out0 = first.Read(0);
    auto out1 = first.Read(1);
    for (int i = 0; i < size * size; ++i) {
        EXPECT_FLOAT_EQ(out0[i * 4 + 0], 0.75f);
        EXPECT_FLOAT_EQ(out1[i * 4 + 1], 2.0f);
        EXPECT_FLOAT_EQ(out0[i * 4 + 3], 1.0f);
    }
    // The first target's two colour attachments feed the composite directly instead of being read
    // back and uploaded again.
    GLuint gathered = first.colors[0], rightDiagonal = first.colors[1];

    GLuint composite = 0;
    std::string log;
    // This program is linked separately so the fixture's gather program and the first target stay
    // alive as its inputs; it is deleted at the end.
    composite = LinkLibraryProgram(compositeProgram, log);
    ASSERT_NE(composite, 0u) << log;
    glUseProgram(composite);
    SetBokeh(20.0f, 30.0f, 10.0f);
    BindTexture(0, gathered);
    BindTexture(1, rightDiagonal);
    TestTarget second(size, size, 1);
    DrawFullscreen(second, composite);
    auto out = second.Read(0);
    for (int i = 0; i < size * size; ++i) {
        EXPECT_FLOAT_EQ(out[i * 4 + 0], 0.75f);
        EXPECT_FLOAT_EQ(out[i * 4 + 1], 2.0f);
        EXPECT_FLOAT_EQ(out[i * 4 + 2], 0.125f);
        EXPECT_FLOAT_EQ(out[i * 4 + 3], 1.0f);
    }
    glDeleteProgram(composite);
}

// Far from the focus the blur spreads colour; every pixel stays finite,
// including those whose taps reach past the picture's edge.
TEST_F(Bokeh, DefocusedPictureBlursAndStaysFinite) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(gatherProgram));
    const auto picture = Picture();
    Input(0, MakeTexture(size, size, picture));
    // A focus of 2 lies below every distance in Picture, which starts at 5, so every pixel is out
    // of focus.
    SetBokeh(20.0f, 2.0f, 10.0f);
    TestTarget first(size, size, 2);
    DrawFullscreen(first, program);
    auto out0 = first.Read(0);
    bool blurred = false;
    for (int i = 0; i < size * size; ++i) {
        for (int c = 0; c < 4; ++c) ASSERT_TRUE(std::isfinite(out0[i * 4 + c])) << i;
        EXPECT_GE(out0[i * 4 + 3], 1.0f - 1e-6f);
        // Alpha holds the circle of confusion, which must stay within 1 and the maxSize of 10.
        EXPECT_LE(out0[i * 4 + 3], 10.0f + 1e-5f);
        // A pixel counts as blurred when its red divided by alpha differs from the source red by
        // more than 0.01.
        blurred = blurred || std::fabs(out0[i * 4 + 0] / out0[i * 4 + 3] - picture[i * 4 + 0]) > 0.01f;
    }
    EXPECT_TRUE(blurred);
}
