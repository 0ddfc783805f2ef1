/*
 * Checks render targets on a live GL context. CreateRenderTarget builds a framebuffer with colour
 * textures and an optional depth texture, and leaves the default framebuffer bound. Begin binds
 * the target and sets the viewport to its current level's size, End restores the framebuffer and
 * viewport that were current at Begin, and SetLevel moves rendering to another mip level. Begin
 * and End nest, so each End closes the most recent Begin.
 */
#include "render/RenderTarget.h"
#include "tests/render/TestPrograms.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

namespace {

GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

struct Viewport {
    GLint x, y, width, height;
    bool operator==(const Viewport&) const = default;
};

Viewport CurrentViewport() {
    Viewport v{};
    // Fills x, y, width and height in order from the four values GL_VIEWPORT returns.
    glGetIntegerv(GL_VIEWPORT, &v.x);
    return v;
}

GLint TexParameter(GLuint texture, GLenum name) {
    GLint value = 0;
    // Binding the texture on the active unit and then 0 leaves that unit with no 2D texture bound.
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

GLint AttachmentParameter(GLenum attachment, GLenum name) {
    GLint value = 0;
    // Reads from whichever framebuffer is bound, so it only describes a target between Begin and
    // End.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, name, &value);
    return value;
}

}  // namespace

TEST(RenderTarget, ThreeColoursAndDepthGetDrawBuffersInOrderAndADepthAttachment) {
    ASSERT_TRUE(RequireGlContext());
    RenderTarget* target = CreateRenderTarget(8, 4, 3, true, GL_RGBA32F);
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(target->level, 0);
    EXPECT_EQ(TexParameter(target->colorTextures[1], GL_TEXTURE_WRAP_R), GL_MIRRORED_REPEAT);
    EXPECT_EQ(TexParameter(target->colorTextures[1], GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParameter(target->depthTexture, GL_TEXTURE_COMPARE_MODE), GL_NONE);

    Begin(*target);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Integer(GL_DRAW_BUFFER0 + i), GL_COLOR_ATTACHMENT0 + i);
    // Three colours take draw buffers 0 to 2, and slot 3 stays unused.
    EXPECT_EQ(Integer(GL_DRAW_BUFFER3), GL_NONE);
    EXPECT_EQ(AttachmentParameter(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME),
              static_cast<GLint>(target->depthTexture));
    glBindTexture(GL_TEXTURE_2D, target->depthTexture);
    GLint depthFormat = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &depthFormat);
    EXPECT_EQ(depthFormat, GL_DEPTH_COMPONENT32F);

    const GLuint program = BuildTestProgram(
        TestFullscreenVertexText,
        FragmentText("layout(location=0) out vec4 a; layout(location=1) out vec4 b; layout(location=2) out vec4 c;",
                     "a = vec4(1, 0, 0, 1); b = vec4(0, 2, 0, 1); c = vec4(0, 0, 3, 1);")
            .c_str());
    glUseProgram(program);
    // Three vertices from the full-screen vertex stage cover the whole 8 x 4 target, so any texel
    // can be read back.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
    glUseProgram(0);
    End(*target);

    float rgba[4];
    ReadTexel(target->colorTextures[0], 0, 7, 3, rgba);
    EXPECT_EQ(rgba[0], 1.0f);
    ReadTexel(target->colorTextures[1], 0, 0, 0, rgba);
    EXPECT_EQ(rgba[1], 2.0f);  // float storage keeps values above 1
    ReadTexel(target->colorTextures[2], 0, 3, 2, rgba);
    EXPECT_EQ(rgba[2], 3.0f);
    glDeleteProgram(program);
    DestroyRenderTarget(target);
}

TEST(RenderTarget, BeginUsesTheSizeOfTheCurrentLevel) {
    ASSERT_TRUE(RequireGlContext());
    RenderTarget* target = CreateRenderTarget(1440, 1080, 1, false, GL_RGBA32F);
    // Setting the level by hand before Begin is enough for Begin to use it.
    target->level = 3;
    Begin(*target);
    // 1440 and 1080 shifted right by 3 give 180 x 135.
    EXPECT_EQ(CurrentViewport(), (Viewport{0, 0, 180, 135}));
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(target->framebuffer.name));
    End(*target);
    DestroyRenderTarget(target);
}

TEST(RenderTarget, EndRestoresTheCallersFramebufferAndViewport) {
    ASSERT_TRUE(RequireGlContext());
    RenderTarget* outer = CreateRenderTarget(16, 16, 1, false, GL_RGBA32F);
    RenderTarget* inner = CreateRenderTarget(4, 4, 1, false, GL_RGBA32F);

    glViewport(8, 0, 48, 36);  // a letter-boxed window picture
    Begin(*inner);
    End(*inner);
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(CurrentViewport(), (Viewport{8, 0, 48, 36}));

    // When nested, the inner End must restore the outer target's framebuffer and its 16 x 16
    // viewport. Only the outer End returns to the window.
    Begin(*outer);
    Begin(*inner);
    EXPECT_EQ(CurrentViewport(), (Viewport{0, 0, 4, 4}));
    End(*inner);
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(outer->framebuffer.name));
    EXPECT_EQ(CurrentViewport(), (Viewport{0, 0, 16, 16}));
    End(*outer);
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(CurrentViewport(), (Viewport{8, 0, 48, 36}));

    DestroyRenderTarget(inner);
    DestroyRenderTarget(outer);
}

TEST(RenderTarget, SetLevelRestrictsSamplingToTheLevelBelowTheDestination) {
    ASSERT_TRUE(RequireGlContext());
    RenderTarget* target = CreateRenderTarget(16, 8, 2, false, GL_RGBA32F);
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, target->colorTextures[i]);
        // The textures need a mipmap chain before levels other than 0 can be attached.
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    Begin(*target);
    SetLevel(*target, 2);
    // Level 2 of 16 x 8 is 4 x 2.
    EXPECT_EQ(CurrentViewport(), (Viewport{0, 0, 4, 2}));
    EXPECT_EQ(AttachmentParameter(GL_COLOR_ATTACHMENT1, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL), 2);
    End(*target);
    for (int i = 0; i < 2; ++i) {
        // Rendering into level 2 limits sampling to level 1 alone, so a pass reads the next larger
        // level and never the one it writes.
        EXPECT_EQ(TexParameter(target->colorTextures[i], GL_TEXTURE_BASE_LEVEL), 1);
        EXPECT_EQ(TexParameter(target->colorTextures[i], GL_TEXTURE_MAX_LEVEL), 1);
    }

    Begin(*target);
    EXPECT_EQ(CurrentViewport(), (Viewport{0, 0, 4, 2}));  // the level stays until set again
    SetLevel(*target, 0);
    EXPECT_EQ(CurrentViewport(), (Viewport{0, 0, 16, 8}));
    EXPECT_EQ(AttachmentParameter(GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL), 0);
    End(*target);
    EXPECT_EQ(TexParameter(target->colorTextures[0], GL_TEXTURE_BASE_LEVEL), 0);
    // Back at level 0, sampling gets the full level range again with trilinear filtering.
    EXPECT_EQ(TexParameter(target->colorTextures[0], GL_TEXTURE_MAX_LEVEL), 7);
    EXPECT_EQ(TexParameter(target->colorTextures[0], GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    glActiveTexture(GL_TEXTURE0);
    DestroyRenderTarget(target);
}

TEST(RenderTarget, DestroyingATargetWithoutDepthDeletesItsColourTextures) {
    ASSERT_TRUE(RequireGlContext());
    GLuint bystander = 0;
    // An unrelated texture shows that destroying the target deletes only its own names.
    glGenTextures(1, &bystander);
    glBindTexture(GL_TEXTURE_2D, bystander);
    glBindTexture(GL_TEXTURE_2D, 0);
    RenderTarget* target = CreateRenderTarget(4, 4, 2, false, GL_RGBA32F);
    EXPECT_EQ(target->depthTexture, 0u);
    const GLuint first = target->colorTextures[0], second = target->colorTextures[1];
    // Clears old errors, so the check after DestroyRenderTarget sees only errors that call raised.
    while (glGetError() != GL_NO_ERROR) {
    }
    DestroyRenderTarget(target);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_TRUE(glIsTexture(bystander));
    glDeleteTextures(1, &bystander);
}

TEST(RenderTarget, FloatTextureIsHalfFloatAndLeavesNoTextureBound) {
    ASSERT_TRUE(RequireGlContext());
    const GLuint texture = CreateFloatTexture(6, 5);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint format = 0, width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(format, GL_RGBA16F);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(TexParameter(texture, GL_TEXTURE_WRAP_T), GL_MIRRORED_REPEAT);
    glDeleteTextures(1, &texture);
}
