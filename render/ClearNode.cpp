/*
 * Clears a framebuffer that arrives on the last input to the colour on inputs 0 to 2 and, when
 * input 3 is at least 1, also clears its depth. Viewport and binding are restored afterwards.
 */
#include "render/FramebufferNodes.h"
#include "render/DrawTarget.h"

void ClearNode::evaluate() {
    const int32_t framebuffer = inputInt(-1);
    // Nothing is cleared when the last input is unconnected or carries -1.
    if (!inputConnected(-1) || framebuffer == -1) return;

    const DrawTargetState state = BeginDrawTarget(static_cast<GLuint>(framebuffer));
    glClearColor(inputFloat(0), inputFloat(1), inputFloat(2), 1.0f);
    if (inputInt(3) >= 1) {
        // glClear skips depth while depth writes are masked off, so the mask is opened first.
        glDepthMask(GL_TRUE);
        glClearDepth(10000.0);  // clamped to 1.0: the far plane
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    EndDrawTarget(state);
}
