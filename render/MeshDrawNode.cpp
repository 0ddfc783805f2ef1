/*
 * Draws a vertex array's indexed triangles, with the node's program and depth testing, into the
 * framebuffer from input -1, using the vertex array from input 1 and the triangle count from input
 * 2.
 */
#include "render/FramebufferNodes.h"
#include "render/DrawTarget.h"
#include "render/ParameterBinding.h"

void MeshDrawNode::evaluate() {
    const int32_t prog = program();
    const int32_t framebuffer = inputInt(-1);
    const int32_t vertexArray = inputInt(1);
    const int32_t triangles = inputInt(2);
    // A missing or unconnected framebuffer, no vertex array or zero triangles skips even the
    // draw-target setup.
    if (framebuffer == -1 || !inputConnected(-1) || vertexArray == -1 || triangles == 0) return;

    const DrawTargetState state = BeginDrawTarget(static_cast<GLuint>(framebuffer));
    if (prog >= 0) {
        BindParameters(*this, false);
        SetStandardUniforms(prog, state.width, state.height);
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glEnable(GL_DEPTH_TEST);
        glDrawElements(GL_TRIANGLES, triangles * 3, GL_UNSIGNED_INT, nullptr);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(0);
        BindParameters(*this, true);
        glUseProgram(0);
    }
    EndDrawTarget(state);
}
