#include "render/GlEntryTable.h"
#include "tests/support/GlTestContext.h"
#include "tools/common/OffscreenShow.h"

#include <gtest/gtest.h>

#include <vector>

// What the tool writes is read back from the hidden window's back buffer;
// PNGs and video want the top row first.
TEST(WindowReadback, ReadsTheBackBufferTopRowFirst) {
    ASSERT_TRUE(RequireGlContext());
    // The context is shared by every GL test of this process and its error
    // flags stay set until read: only what the readback raises counts here.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    glViewport(0, 0, 64, 64);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The bottom 8 rows of the left half red, in GL's bottom-up coordinates.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 32, 8);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    std::vector<uint8_t> rgb;
    ReadWindowPixels(16, 0, 32, 64, rgb);
    ASSERT_EQ(rgb.size(), 32u * 64u * 3u);
    auto pixel = [&](int x, int y) { return &rgb[(y * 32 + x) * 3]; };
    EXPECT_EQ(pixel(0, 0)[2], 255);   // top: blue
    EXPECT_EQ(pixel(0, 63)[0], 255);  // bottom left of the region: red
    EXPECT_EQ(pixel(15, 56)[0], 255);
    EXPECT_EQ(pixel(16, 63)[2], 255);  // right of x = 32 in the window: blue
    EXPECT_EQ(pixel(0, 55)[2], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
