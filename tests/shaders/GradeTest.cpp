#include "tests/shaders/ShaderTestRig.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int gradeProgram = 9;
constexpr int size = 16;
}  // namespace

class Grade : public ShaderProgramTest {
protected:
    // The graded picture of a flat input at frame 37, every uniform at its
    // initializer unless set() changes it.
    template <typename Set>
    std::vector<float> GradeFlat(float value, Set set) {
        UseProgram(gradeProgram);
        if (HasFatalFailure()) return {};
        Input(0, MakeUniformTexture(size, size, value, value, value, 1.0f));
        glUniform1i(100, 37);
        set();
        TestTarget target(size, size, 1);
        DrawFullscreen(target, program);
        auto out = target.Read(0);
        TearDown();
        textures.clear();
        program = 0;
        return out;
    }
    std::vector<float> GradeFlat(float value) {
        return GradeFlat(value, [] {});
    }
};

// 8 is the white point and negative input counts as 0: inputs on either side
// of those limits grade to the same pixels, dither included. Only dust, which
// darkens before the clamp to 1, tells 8 from brighter input.
TEST_F(Grade, ToneCurveSaturatesAtEightAndClampsBelowZero) {
    const auto eight = GradeFlat(8.0f), hundred = GradeFlat(100.0f);
    int same = 0;
    for (size_t i = 0; i < eight.size(); ++i) {
        EXPECT_LE(eight[i], hundred[i]) << i;
        same += eight[i] == hundred[i];
    }
    EXPECT_GT(same, static_cast<int>(eight.size()) * 9 / 10);
    EXPECT_EQ(GradeFlat(0.0f), GradeFlat(-5.0f));
    EXPECT_NE(GradeFlat(7.5f), GradeFlat(8.0f));
}

// Black reaches the overlay's floor of 1e-6 exactly, so what remains is that
// floor through gamma 2.2 plus the dither, which stays within its bounds and
// really varies.
TEST_F(Grade, DitherOfBlackStaysWithinItsBounds) {
    const auto out = GradeFlat(0.0f);
    const float floorValue = std::pow(1e-6f, 1.0f / 2.2f);
    float lowest = 1.0f, highest = -1.0f;
    for (int i = 0; i < size * size; ++i) {
        for (int c = 0; c < 3; ++c) {
            const float dither = out[i * 4 + c] - floorValue;
            lowest = std::min(lowest, dither);
            highest = std::max(highest, dither);
        }
        EXPECT_EQ(out[i * 4 + 3], 1.0f);
    }
    EXPECT_GE(lowest, -1.4f / 64.0f - 1e-6f);
    EXPECT_LE(highest, 1.4f * 0.5f / 64.0f + 1e-6f);
    EXPECT_GT(highest - lowest, 0.005f);
}

TEST_F(Grade, ZeroOverlayStrengthIgnoresTheGradient) {
    const auto neutral = GradeFlat(0.4f);
    const auto tinted = GradeFlat(0.4f, [] {
        glUniform3f(929, 0.2f, 3.0f, 0.5f);
        glUniform3f(930, 4.0f, 0.1f, 1.5f);
        glUniform1f(931, 1.1f);
    });
    EXPECT_EQ(neutral, tinted);
    const auto strong = GradeFlat(0.4f, [] {
        glUniform3f(929, 0.2f, 3.0f, 0.5f);
        glUniform1f(932, 1.0f);
    });
    EXPECT_NE(neutral, strong);
}

// With every grading value at its initializer, the grade does nothing a
// changed value would: neutral lift, gamma, gain and saturation.
TEST_F(Grade, DefaultGradingValuesAreNeutral) {
    const auto defaults = GradeFlat(0.6f);
    const auto explicitNeutral = GradeFlat(0.6f, [] {
        glUniform3f(900, 1.0f, 1.0f, 1.0f);
        glUniform3f(901, 1.0f, 1.0f, 1.0f);
        glUniform3f(902, 1.0f, 1.0f, 1.0f);
        glUniform1f(903, 1.0f);
        glUniform1f(807, 0.0f);
        glUniform1f(809, 0.0f);
    });
    EXPECT_EQ(defaults, explicitNeutral);
    const auto lifted = GradeFlat(0.6f, [] { glUniform3f(900, 2.0f, 2.0f, 2.0f); });
    EXPECT_NE(defaults, lifted);
}
