#include "render/PassNodes.h"
#include "render/ParameterBinding.h"
#include "render/RenderTarget.h"

#include <utility>

namespace {

void DeleteHistory(uint32_t (&history)[2]) {
    for (uint32_t& texture : history) {
        if (texture != 0) glDeleteTextures(1, &texture);
        texture = 0;
    }
}

// New history textures read as black, not as whatever memory they were given.
void ClearHistory(RenderTarget& target, const uint32_t (&history)[2]) {
    Begin(target);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    for (uint32_t texture : history) {
        AttachAsColor1(texture);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    End(target);
}

}  // namespace

FeedbackPassNode::~FeedbackPassNode() { DeleteHistory(historyTextures); }

void FeedbackPassNode::evaluate() {
    const int32_t prog = program();
    const int32_t width = inputInt(widthInput());
    const int32_t height = inputInt(heightInput());

    if (target && (target->width != width || target->height != height)) {
        DestroyRenderTarget(target);
        target = nullptr;
    }
    if (!target) {
        target = CreateRenderTarget(width, height, 2, false, GL_RGBA16F);
        // The old history has the old size; it cannot be read any more.
        DeleteHistory(historyTextures);
        historyTextures[0] = CreateFloatTexture(width, height);
        historyTextures[1] = CreateFloatTexture(width, height);
        ClearHistory(*target, historyTextures);
    }
    if (prog < 0) return;

    BindParameters(*this, false);
    // Entry 0 is written now; entry 1 holds what the previous evaluation wrote.
    std::swap(historyTextures[0], historyTextures[1]);
    Begin(*target);
    AttachAsColor1(historyTextures[0]);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetStandardUniforms(prog, target->width, target->height);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, historyTextures[1]);
    DrawFullscreenTriangle();
    BindParameters(*this, true);
    glUseProgram(0);
    End(*target);

    outputs[0].value = target->colorTextures[0];
    outputs[1].value = historyTextures[0];
}
