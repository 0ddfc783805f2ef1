/*
 * Outputs the texture name bound at one colour attachment of the framebuffer given on the input,
 * or -1 when no framebuffer is given. The current binding is saved and put back around the query.
 */
#include "render/FramebufferNodes.h"
#include "render/RenderTarget.h"

void AttachmentNode::evaluate() {
    const int32_t framebuffer = inputInt(-1);
    const int32_t attachment = inputInt(0);
    if (!inputConnected(-1) || framebuffer == -1 || attachment < 0) {
        setOutputInt(0, -1);
        return;
    }
    GLint saved = 0;
    // The binding is saved so that other nodes find the same framebuffer bound after this one
    // runs.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    // The window and attachments that hold nothing report no name: output 0, no texture.
    GLint texture = 0;
    if (framebuffer != 0 && attachment < MaxColorTextures)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + attachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &texture);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved));
    setOutputInt(0, texture);
}
