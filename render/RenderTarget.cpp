/*
 * Manages framebuffers holding colour textures and an optional depth texture. FramebufferHandle
 * tracks whether it is bound, so redundant bind and unbind calls are skipped. Begin saves the
 * current framebuffer and viewport, sets the viewport for the target's mip level and binds the
 * target; End restores both, so each Begin needs a matching End. SetLevel moves the colour
 * attachments to one mip level.
 */
#include "render/RenderTarget.h"

void CreateFramebuffer(FramebufferHandle& handle) {
    handle.bound = 0;
    glGenFramebuffers(1, &handle.name);
}

void BindFramebuffer(FramebufferHandle& handle) {
    // The flag only tracks binds made through this handle; a bind made elsewhere goes unseen.
    if (handle.bound) return;
    glBindFramebuffer(GL_FRAMEBUFFER, handle.name);
    handle.bound = 1;
}

void UnbindFramebuffer(FramebufferHandle& handle) {
    if (!handle.bound) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    handle.bound = 0;
}

void DestroyFramebuffer(FramebufferHandle& handle) {
    // Unbinding first resets the flag and, if this framebuffer was bound, leaves framebuffer 0
    // bound before the name is deleted.
    UnbindFramebuffer(handle);
    glDeleteFramebuffers(1, &handle.name);
    handle.name = 0;
}

void SetTargetTextureParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_MIRRORED_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
}

RenderTarget* CreateRenderTarget(int32_t width, int32_t height, int32_t colorCount, bool depth,
                                 GLenum internalFormat) {
    auto* target = new RenderTarget;
    target->hasDepth = depth ? 1 : 0;
    CreateFramebuffer(target->framebuffer);
    target->width = width;
    target->height = height;
    target->colorCount = colorCount;

    // Sized for the most colour textures a target holds, so colorCount must not exceed
    // MaxColorTextures.
    GLenum attachments[MaxColorTextures];
    glGenTextures(colorCount, target->colorTextures);
    for (int32_t i = 0; i < colorCount; ++i) {
        glBindTexture(GL_TEXTURE_2D, target->colorTextures[i]);
        SetTargetTextureParameters();
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    if (depth) {
        glGenTextures(1, &target->depthTexture);
        glBindTexture(GL_TEXTURE_2D, target->depthTexture);
        SetTargetTextureParameters();
        // With compare mode off, shaders sample the depth texture as plain values.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
    }

    BindFramebuffer(target->framebuffer);
    for (int32_t i = 0; i < colorCount; ++i) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D,
                               target->colorTextures[i], 0);
        attachments[i] = GL_COLOR_ATTACHMENT0 + i;
    }
    if (depth)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target->depthTexture, 0);
    // Routes fragment output i to colour attachment i for every colour texture.
    glDrawBuffers(colorCount, attachments);
    UnbindFramebuffer(target->framebuffer);
    return target;
}

void DestroyRenderTarget(RenderTarget* target) {
    if (!target) return;
    if (target->depthTexture != 0) glDeleteTextures(1, &target->depthTexture);
    glDeleteTextures(target->colorCount, target->colorTextures);
    DestroyFramebuffer(target->framebuffer);
    delete target;
}

namespace {
void SetLevelViewport(const RenderTarget& target) {
    // Level n is 2^n smaller per side with integer division: a 1000 by 600 target at level 3 gets
    // a 125 by 75 viewport.
    const int32_t scale = 1 << target.level;
    glViewport(0, 0, target.width / scale, target.height / scale);
}
}  // namespace

void Begin(RenderTarget& target) {
    // The previous binding is read back from GL, so a Begin nested inside another target's Begin
    // and End returns to the outer target.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target.previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, target.savedViewport);
    SetLevelViewport(target);
    BindFramebuffer(target.framebuffer);
}

void End(RenderTarget& target) {
    UnbindFramebuffer(target.framebuffer);
    glViewport(target.savedViewport[0], target.savedViewport[1], target.savedViewport[2],
               target.savedViewport[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target.previousFramebuffer));
}

void SetLevel(RenderTarget& target, int32_t level) {
    for (int32_t i = 0; i < target.colorCount; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, target.colorTextures[i]);
        // Level 0 restores trilinear sampling over levels 0 to 7. Any other level limits sampling
        // to level - 1, so a pass writing a level reads only the next larger one, never the
        // attached one.
        if (level == 0) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 7);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level - 1);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
        }
        // Acts on whatever framebuffer is bound, so SetLevel belongs between Begin and End.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D,
                               target.colorTextures[i], level);
    }
    target.level = level;
    // target.level is set before this call because the viewport is derived from it.
    SetLevelViewport(target);
}

void BindColorToUnit(const RenderTarget& target, GLenum unit, int32_t index) {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, target.colorTextures[index]);
}

void BindColorToUnit(const RenderTarget& target) { BindColorToUnit(target, GL_TEXTURE0, 0); }

// Replaces the second colour attachment of whatever framebuffer is currently bound.
void AttachAsColor1(GLuint texture) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, texture, 0);
}

GLuint CreateFloatTexture(int32_t width, int32_t height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    SetTargetTextureParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
