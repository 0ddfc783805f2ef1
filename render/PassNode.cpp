/*
 * Runs a full-screen pass into a float render target sized by the node's width and height inputs,
 * then hands the target's colour textures to its Texture outputs. The target is rebuilt when the
 * size or output count changes; with no program, the pass clears to black.
 */
#include "render/PassNodes.h"
#include "render/ParameterBinding.h"
#include "render/RenderTarget.h"

#include <algorithm>

void PassNode::evaluate() {
    const int32_t prog = program();
    const int32_t width = inputInt(widthInput());
    const int32_t height = inputInt(heightInput());
    // A target holds at most 16 colour textures; Texture outputs past those stay as they are.
    const int32_t colorCount = std::clamp(outputCount, 0, MaxColorTextures);

    if (target && (target->colorCount != colorCount || target->width != width || target->height != height)) {
        DestroyRenderTarget(target);
        target = nullptr;
    }
    if (!target) {
        target = CreateRenderTarget(width, height, colorCount, false, GL_RGBA32F);
        // A new target shows opaque green until its program first writes it.
        Begin(*target);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        End(*target);
    }

    Begin(*target);
    if (prog < 0) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        BindParameters(*this, false);
        SetStandardUniforms(prog, target->width, target->height);
        DrawFullscreenTriangle();
        glUseProgram(0);
    }
    End(*target);

    int32_t texture = 0;
    // Textures go out in turn, skipping outputs of other kinds: with outputs Texture, Float,
    // Texture, textures 0 and 1 land on outputs 0 and 2.
    for (int32_t k = 0; k < outputCount && texture < target->colorCount; ++k) {
        if (outputs[k].kind != Texture) continue;
        outputs[k].value = target->colorTextures[texture++];
    }

    if (prog >= 0) {
        BindParameters(*this, true);
        glUseProgram(0);
    }
}
