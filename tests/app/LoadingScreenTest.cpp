#include "render/GlEntryTable.h"
#include "app/LoadingScreen.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

constexpr int Size = 64;  // one NDC unit is 32 pixels; the bar lies on rows 32 to 35

// Draws into a framebuffer of its own, so the result does not depend on what
// a buffer swap leaves behind.
class ProgressBarPicture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RequireGlContext());
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Size, Size);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glViewport(0, 0, Size, Size);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);  // red: the bar never clears
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
    void TearDown() override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
    }
    // 'W' white, 'R' the untouched red, '?' anything else.
    char At(int x, int y) {
        std::array<uint8_t, 4> pixel{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        if (pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255) return 'W';
        if (pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0) return 'R';
        return '?';
    }
    bool OutlineAt(int fromX, int toX, int y) {
        for (int x = fromX; x <= toX; ++x)
            if (At(x, y) == 'W') return true;
        return false;
    }
    GLuint framebuffer = 0;
    GLuint colour = 0;
};

}  // namespace

TEST_F(ProgressBarPicture, FirstStepShowsOnlyTheOutline) {
    DrawProgressBar(0);
    EXPECT_TRUE(OutlineAt(8, 10, 33)) << "left edge near x = -0.705";
    EXPECT_TRUE(OutlineAt(53, 55, 33)) << "right edge near x = 0.705";
    EXPECT_TRUE(OutlineAt(31, 31, 31) || OutlineAt(31, 31, 32)) << "bottom edge at y = 0";
    EXPECT_TRUE(OutlineAt(31, 31, 34) || OutlineAt(31, 31, 35)) << "top edge at y = 0.1";
    for (int x = 14; x <= 50; ++x) EXPECT_EQ(At(x, 33), 'R') << x;
    EXPECT_EQ(At(31, 40), 'R');
    EXPECT_EQ(At(31, 25), 'R');
    EXPECT_EQ(At(2, 33), 'R');
}

TEST_F(ProgressBarPicture, FillGrowsOneStepPerProgramUpToFull) {
    DrawProgressBar(5);  // filled from -5 to 0 of eleven: x from -0.641 to 0
    for (int x = 13; x <= 30; ++x) EXPECT_EQ(At(x, 33), 'W') << x;
    for (int x = 33; x <= 50; ++x) EXPECT_EQ(At(x, 33), 'R') << x;

    DrawProgressBar(10);  // filled from -5 to 5: x from -0.641 to 0.641
    for (int x = 13; x <= 51; ++x) EXPECT_EQ(At(x, 33), 'W') << x;
    EXPECT_EQ(At(31, 40), 'R');
    EXPECT_EQ(At(31, 25), 'R');
}

TEST_F(ProgressBarPicture, LeavesTheMatricesAsItFoundThem) {
    DrawProgressBar(3);
    float modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(modelView[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
}
