/*
 * Tests two library programs by drawing fullscreen into float targets. Program 5 is a blur
 * pyramid, driven by a level at location 750 and a pass at location 751, with the texel size at
 * location 1000. Program 6 composites a glow texture on unit 1 over the picture on unit 0, scaled
 * by the amount at location 202.
 */
#include "tests/shaders/ShaderTestRig.h"

#include <cmath>

namespace {
constexpr int pyramidProgram = 5;
constexpr int compositeProgram = 6;
}  // namespace

using BloomPyramid = ShaderProgramTest;
using BloomComposite = ShaderProgramTest;

// The weights are normalised, so a flat picture must come out flat at every
// level and pass, including where the Karis weight applies.
TEST_F(BloomPyramid, UniformPictureStaysUniformAtEveryLevel) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(pyramidProgram));
    Input(0, MakeUniformTexture(32, 32, 0.3f, 6.0f, 0.9f, 0.25f, true));
    for (int level = 0; level < 4; ++level) {
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE("level " + std::to_string(level) + " pass " + std::to_string(pass));
            // Each level halves the side, giving 32, 16, 8 and 4 for levels 0 to 3, and the texel
            // size written at 1000 follows that side.
            const int size = 32 >> level;
            TestTarget target(size, size, 1);
            // glUniform writes go to the current program, so the program is bound before the
            // level, pass and texel size are set.
            glUseProgram(program);
            glUniform1i(750, level);
            glUniform1i(751, pass);
            glUniform2f(1000, 1.0f / size, 1.0f / size);
            DrawFullscreen(target, program);
            auto picture = target.Read(0);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    Texel t = TexelAt(picture, size, x, y);
                    ASSERT_NEAR(t.r, 0.3f, 1e-5f) << x << "," << y;
                    ASSERT_NEAR(t.g, 6.0f, 1e-4f) << x << "," << y;
                    ASSERT_NEAR(t.b, 0.9f, 1e-5f) << x << "," << y;
                    // Alpha must come out exactly 1 even though the input alpha is 0.25.
                    ASSERT_EQ(t.a, 1.0f);
                }
            }
        }
    }
}

// A very bright pixel beside dark ones: where level 0 is read, the Karis
// weight pulls the blurred result far below the plain Gaussian average.
TEST_F(BloomPyramid, BrightPixelIsDampedAtFullResolution) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(pyramidProgram));
    std::vector<float> rgba(16 * 16 * 4, 0.0f);
    for (int i = 0; i < 16 * 16; ++i) rgba[i * 4 + 3] = 1.0f;
    // Pixel (8, 8) of the 16 by 16 picture starts at float (8 * 16 + 8) * 4 = 544.
    float* bright = &rgba[(8 * 16 + 8) * 4];
    bright[0] = bright[1] = bright[2] = 1000.0f;
    Input(0, MakeTexture(16, 16, rgba, true));
    TestTarget target(16, 16, 1);
    // Level 0 with pass 0 is the case where the full-resolution input is read.
    glUniform1i(750, 0);
    glUniform1i(751, 0);
    glUniform2f(1000, 1.0f / 16, 1.0f / 16);
    DrawFullscreen(target, program);
    Texel centre = TexelAt(target.Read(0), 16, 8, 8);
    // Plain Gaussian (sigma 1.2) would keep about a third of the peak.
    EXPECT_GT(centre.r, 0.0f);
    // The bound of 10 is a hundredth of the peak and far below a third of it, so it separates the
    // damped result from a plain blur.
    EXPECT_LT(centre.r, 10.0f);
}

TEST_F(BloomComposite, ZeroAmountCopiesThePictureWithItsAlpha) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(compositeProgram));
    std::vector<float> raw;
    // All 16 texels differ and alpha runs from -0.05 to 0.1, so an exact match shows a per-pixel
    // copy that keeps even negative alpha as it was.
    for (int i = 0; i < 4 * 4; ++i) raw.insert(raw.end(), {0.1f * i, 2.0f - 0.1f * i, 7.5f, 0.01f * i - 0.05f});
    Input(0, MakeTexture(4, 4, raw));
    // Unit 1 holds a bright glow that must not show at all when the amount is 0.
    Input(1, MakeUniformTexture(128, 128, 50.0f, 60.0f, 70.0f, 1.0f, true));
    glUniform1f(202, 0.0f);
    TestTarget target(4, 4, 1);
    DrawFullscreen(target, program);
    EXPECT_EQ(target.Read(0), raw);
}

TEST_F(BloomComposite, UntintedEvenWeightsAddTheGlowTimesTheAmount) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(compositeProgram));
    Input(0, MakeUniformTexture(4, 4, 1.0f, 2.0f, 3.0f, 0.5f));
    Input(1, MakeUniformTexture(128, 128, 4.0f, 8.0f, 12.0f, 1.0f, true));
    struct Case {
        float amount, shape;
    } cases[] = {{1.0f, 0.0f}, {0.5f, -2.0f}, {0.25f, 3.0f}};
    TestTarget target(4, 4, 1);
    for (const Case& c : cases) {
        glUniform1f(202, c.amount);
        glUniform1f(204, c.shape);
        glUniform1f(205, 0.0f);
        DrawFullscreen(target, program);
        Texel t = TexelAt(target.Read(0), 4, 2, 1);
        EXPECT_NEAR(t.r, 1.0f + 4.0f * c.amount, 1e-5f);
        EXPECT_NEAR(t.g, 2.0f + 8.0f * c.amount, 1e-5f);
        EXPECT_NEAR(t.b, 3.0f + 12.0f * c.amount, 1e-5f);
        // Alpha stays the picture's 0.5 rather than the glow's 1.
        EXPECT_EQ(t.a, 0.5f);
    }
}
