#include "tests/shaders/ShaderTestRig.h"

#include <cmath>

namespace {
constexpr int taaProgram = 8;
constexpr int size = 6;

// A smooth, varied picture with every pixel at distance 10.
std::vector<float> Picture() {
    std::vector<float> rgba;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) rgba.insert(rgba.end(), {0.1f + 0.15f * x, 0.2f + 0.1f * y, 3.0f - 0.2f * (x + y), 10.0f});
    return rgba;
}
}  // namespace

using TemporalAa = ShaderProgramTest;

TEST_F(TemporalAa, ZeroStrengthReturnsThePixelsOwnColour) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(taaProgram));
    const auto picture = Picture();
    Input(0, MakeTexture(size, size, picture));
    Input(1, MakeUniformTexture(size, size, 40.0f, 0.0f, 9.0f, 0.75f));
    glUniform1f(15, 0.0f);
    glUniform2f(1000, 1.0f / size, 1.0f / size);
    TestTarget target(size, size, 2);
    DrawFullscreen(target, program);
    auto result = target.Read(0);
    auto history = target.Read(1);
    for (int i = 0; i < size * size; ++i) {
        SCOPED_TRACE(i);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(result[i * 4 + c], picture[i * 4 + c], 1e-5f * (1 + std::fabs(picture[i * 4 + c])));
            EXPECT_EQ(history[i * 4 + c], result[i * 4 + c]);
        }
        EXPECT_EQ(result[i * 4 + 3], 10.0f);
    }
}

// The history is clipped into the neighbourhood's range, so on a flat
// picture even a black history gives the picture back at once.
TEST_F(TemporalAa, FlatPictureClipsAnyHistoryToItself) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(taaProgram));
    Input(0, MakeUniformTexture(size, size, 0.5f, 1.5f, 0.25f, 10.0f));
    Input(1, MakeUniformTexture(size, size, 0.0f, 0.0f, 0.0f, 0.0f));
    glUniform2f(1000, 1.0f / size, 1.0f / size);
    TestTarget target(size, size, 2);
    DrawFullscreen(target, program);
    auto result = target.Read(0);
    for (int i = 0; i < size * size; ++i) {
        EXPECT_NEAR(result[i * 4 + 0], 0.5f, 1e-5f);
        EXPECT_NEAR(result[i * 4 + 1], 1.5f, 1e-5f);
        EXPECT_NEAR(result[i * 4 + 2], 0.25f, 1e-5f);
    }
}

TEST_F(TemporalAa, PoisonedHistoryIsWrittenAsBlack) {
    const float poisons[] = {NAN, INFINITY, -INFINITY};
    for (float poison : poisons) {
        SCOPED_TRACE(poison);
        ASSERT_NO_FATAL_FAILURE(UseProgram(taaProgram));
        Input(0, MakeTexture(size, size, Picture()));
        Input(1, MakeUniformTexture(size, size, poison, 0.5f, 0.5f, 0.0f));
        glUniform2f(1000, 1.0f / size, 1.0f / size);
        TestTarget target(size, size, 2);
        DrawFullscreen(target, program);
        auto result = target.Read(0);
        auto history = target.Read(1);
        for (int i = 0; i < size * size; ++i) {
            for (int c = 0; c < 3; ++c) EXPECT_EQ(result[i * 4 + c], 0.0f);
            EXPECT_EQ(result[i * 4 + 3], 10.0f);
            for (int c = 0; c < 4; ++c) EXPECT_EQ(history[i * 4 + c], 0.0f);
        }
        TearDown();
        textures.clear();
        program = 0;
    }
}

// A camera turned a quarter round since the last frame sees nothing it saw,
// so every pixel restarts its history with velocity history 0.
TEST_F(TemporalAa, PixelReprojectedOffScreenRestartsItsHistory) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(taaProgram));
    Input(0, MakeTexture(size, size, Picture()));
    Input(1, MakeUniformTexture(size, size, 9.0f, 9.0f, 9.0f, 0.5f));
    glUniform3f(12, 1.0f, 0.0f, -0.2f);
    glUniform2f(1000, 1.0f / size, 1.0f / size);
    TestTarget target(size, size, 2);
    DrawFullscreen(target, program);
    auto history = target.Read(1);
    for (int i = 0; i < size * size; ++i) {
        EXPECT_EQ(history[i * 4 + 3], 0.0f) << i;
        EXPECT_LT(history[i * 4 + 0], 2.0f) << i;
    }
}
