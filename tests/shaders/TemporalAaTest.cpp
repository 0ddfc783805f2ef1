#include "tests/shaders/ShaderTestRig.h"

#include <algorithm>
#include <cmath>
#include <string>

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

// The distance handed on is the nearest of the pixel's own and the four
// texels two pixels away diagonally, each one exactly, at every pixel of a
// picture of the show's size, the border included. Picked through a gather at the pixel centre,
// some pixels' taps landed a texel off, which notched silhouettes under
// depth of field.
TEST_F(TemporalAa, NearestDistanceTakesTheFourDiagonalTexelsAtEveryPixel) {
    constexpr int width = 1440, height = 1080;
    // Distances all different from their neighbours, so a tap a texel off
    // shows.
    auto distance = [](int x, int y) {
        return 50.0f + static_cast<float>((static_cast<unsigned>(x) * 7919u + static_cast<unsigned>(y) * 104729u) % 9973u);
    };
    std::vector<float> picture;
    picture.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.insert(picture.end(), {0.5f, 0.5f, 0.5f, distance(x, y)});
    ASSERT_NO_FATAL_FAILURE(UseProgram(taaProgram));
    Input(0, MakeTexture(width, height, picture));
    Input(1, MakeUniformTexture(width, height, 0.0f, 0.0f, 0.0f, 0.0f));
    glUniform2f(1000, 1.0f / width, 1.0f / height);
    TestTarget target(width, height, 2);
    DrawFullscreen(target, program);
    const auto result = target.Read(0);
    int wrong = 0;
    std::string first;
    // Taps beyond the border fold back as the targets' mirrored repeat does:
    // -1 reads 0, -2 reads 1, size reads size - 1, size + 1 reads size - 2.
    auto fold = [](int p, int size) { return p < 0 ? -p - 1 : p >= size ? 2 * size - p - 1 : p; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float nearest = distance(x, y);
            for (int dy : {-2, 2})
                for (int dx : {-2, 2}) nearest = std::min(nearest, distance(fold(x + dx, width), fold(y + dy, height)));
            const float got = TexelAt(result, width, x, y).a;
            if (std::fabs(got - nearest) > 0.25f && wrong++ == 0)
                first = "pixel " + std::to_string(x) + ", " + std::to_string(y) + ": " + std::to_string(got) +
                        " instead of " + std::to_string(nearest);
        }
    }
    EXPECT_EQ(wrong, 0) << first;
}
