#pragma once
// Off-screen float render targets: one framebuffer object with 1 to 16 colour
// textures and an optional depth texture, all of one size.
#include "render/GlEntryTable.h"

#include <cstdint>

constexpr int MaxColorTextures = 16;

// A framebuffer name that remembers whether it bound itself, so an unbind
// only resets the binding this handle made.
struct FramebufferHandle {
    uint8_t bound = 0;
    GLuint name = 0;
};

void CreateFramebuffer(FramebufferHandle& handle);
void BindFramebuffer(FramebufferHandle& handle);
void UnbindFramebuffer(FramebufferHandle& handle);
void DestroyFramebuffer(FramebufferHandle& handle);

struct RenderTarget {
    GLint previousFramebuffer = 0;
    uint8_t hasDepth = 0;
    FramebufferHandle framebuffer;
    GLuint depthTexture = 0;
    GLuint colorTextures[MaxColorTextures] = {};
    GLint savedViewport[4] = {};
    int32_t level = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t colorCount = 0;
};

// Leaves framebuffer 0 bound and the last texture made bound to GL_TEXTURE_2D.
RenderTarget* CreateRenderTarget(int32_t width, int32_t height, int32_t colorCount, bool depth,
                                 GLenum internalFormat);
// Null is accepted.
void DestroyRenderTarget(RenderTarget* target);

// Saves the caller's framebuffer binding and viewport, then draws into the
// target at its current level. End restores what Begin saved.
void Begin(RenderTarget& target);
void End(RenderTarget& target);

// Makes mip level `level` of every colour texture the destination; sampling
// then reads only the level below it (or the whole chain for level 0).
void SetLevel(RenderTarget& target, int32_t level);

void BindColorToUnit(const RenderTarget& target, GLenum unit, int32_t index);
void BindColorToUnit(const RenderTarget& target);
// Attaches an outside texture's level 0 as colour attachment 1 of the bound framebuffer.
void AttachAsColor1(GLuint texture);

// Linear filters and mirrored-repeat wrapping on R, S and T, on the bound GL_TEXTURE_2D.
void SetTargetTextureParameters();
// A lone W x H GL_RGBA16F texture made the same way as a target's; leaves
// GL_TEXTURE_2D unbound.
GLuint CreateFloatTexture(int32_t width, int32_t height);
