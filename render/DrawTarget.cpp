/*
 * Binds a framebuffer for drawing, sets the viewport to fit it and records the previous binding
 * and viewport. EndDrawTarget puts both back, so the two calls must bracket each draw.
 */
#include "render/DrawTarget.h"

#include "base/DisplaySize.h"

DrawTargetState BeginDrawTarget(GLuint framebuffer) {
    DrawTargetState state;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &state.savedFramebuffer);
    glGetIntegerv(GL_VIEWPORT, state.savedViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // For framebuffer 0 the picture is centred. With a 1920 x 1080 display and a 1440 x 1080
    // render size, the viewport starts at x = 240, y = 0.
    if (framebuffer == 0) {
        state.width = RenderWidth;
        state.height = RenderHeight;
        glViewport((DisplayWidth - RenderWidth) / 2, (DisplayHeight - RenderHeight) / 2, state.width,
                   state.height);
        return state;
    }
    GLint texture = 0;
    // The size comes from the texture on colour attachment 0 at mip level 0, so a framebuffer is
    // drawn at that texture's full size.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &state.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &state.height);
    // This leaves unit 0 active with no 2D texture bound.
    glBindTexture(GL_TEXTURE_2D, 0);
    glViewport(0, 0, state.width, state.height);
    return state;
}

// Restores the viewport and framebuffer that BeginDrawTarget recorded, in that order.
void EndDrawTarget(const DrawTargetState& state) {
    glViewport(state.savedViewport[0], state.savedViewport[1], state.savedViewport[2], state.savedViewport[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(state.savedFramebuffer));
}
