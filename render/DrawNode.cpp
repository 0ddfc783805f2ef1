#include "render/FramebufferNodes.h"
#include "render/DrawTarget.h"
#include "render/ParameterBinding.h"

void DrawNode::evaluate() {
    const int32_t prog = program();
    const int32_t framebuffer = inputInt(-1);
    if (framebuffer == -1 || !inputConnected(-1)) return;

    const DrawTargetState state = BeginDrawTarget(static_cast<GLuint>(framebuffer));
    if (prog >= 0) {
        BindParameters(*this, false);
        SetStandardUniforms(prog, state.width, state.height);
        // Programs that write gl_FragDepth and meshes drawn into the same
        // framebuffer hide each other through the depth test.
        glEnable(GL_DEPTH_TEST);
        DrawFullscreenTriangle();
        glDisable(GL_DEPTH_TEST);
        BindParameters(*this, true);
        glUseProgram(0);
    }
    EndDrawTarget(state);
}
