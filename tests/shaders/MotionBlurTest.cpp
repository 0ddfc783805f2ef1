/*
 * Checks program 7 on an 8 by 8 float picture. With switched-off settings or matching vector pairs
 * the output must equal the input, and with a fast turn it must change but stay finite. Each case
 * links the program fresh, binds the picture to unit 0, sets uniforms by location, draws one
 * fullscreen pass and reads attachment 0 back.
 */
#include "tests/shaders/ShaderTestRig.h"

#include <cmath>

namespace {
constexpr int blurProgram = 7;
constexpr int size = 8;

std::vector<float> Picture() {
    std::vector<float> rgba;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) rgba.insert(rgba.end(), {0.1f * x, 0.05f * y, 1.0f + 0.5f * ((x + y) % 3), 20.0f + x});
    return rgba;
}
}  // namespace

using MotionBlur = ShaderProgramTest;

TEST_F(MotionBlur, SwitchedOffOrUnmovedCameraReturnsTheInput) {
    struct Case {
        const char* name;
        float shutter, debugMode;
        bool moved;
    } cases[] = {
        {"shutter 0", 0.0f, 0.0f, true},
        {"debug mode 1", 1.0f, 1.0f, true},
        {"debug mode 3.5", 1.0f, 3.5f, true},
        {"unmoved camera", 1.0f, 0.064f, false},
    };
    const auto picture = Picture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(UseProgram(blurProgram));
        Input(0, MakeTexture(size, size, picture));
        glUniform1f(20, c.shutter);
        glUniform1f(991, c.debugMode);
        glUniform2f(1000, 1.0f / size, 1.0f / size);
        glUniform3f(1, 3.0f, 1.0f, 2.0f);
        glUniform3f(2, 0.6f, 0.0f, -0.8f);
        // Only the unmoved case gives location 11 the same vector as location 1; location 12
        // always matches location 2.
        if (c.moved) glUniform3f(11, 40.0f, -3.0f, 7.0f);
        else glUniform3f(11, 3.0f, 1.0f, 2.0f);
        glUniform3f(12, 0.6f, 0.0f, -0.8f);
        TestTarget target(size, size, 1);
        DrawFullscreen(target, program);
        auto out = target.Read(0);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], picture[i], 1e-4f * (1 + std::fabs(picture[i]))) << "value " << i;
        // Each case cleans up by hand and zeroes program and textures. That way the next
        // UseProgram starts from fresh initializers, and the fixture's own TearDown at the end
        // deletes nothing twice.
        TearDown();
        textures.clear();
        program = 0;
    }
}

// However fast the turn, the ten samples stay within the clamped smear.
TEST_F(MotionBlur, FastTurnSmearsButStaysFinite) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(blurProgram));
    const auto picture = Picture();
    Input(0, MakeTexture(size, size, picture));
    glUniform2f(1000, 1.0f / size, 1.0f / size);
    // Every uniform except pixel size and location 12 keeps the initializer it got from the fresh
    // link.
    glUniform3f(12, 1.0f, 0.0f, -0.01f);
    TestTarget target(size, size, 1);
    DrawFullscreen(target, program);
    auto out = target.Read(0);
    bool changed = false;
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out[i])) << i;
        changed = changed || std::fabs(out[i] - picture[i]) > 1e-3f;
    }
    EXPECT_TRUE(changed);
}
