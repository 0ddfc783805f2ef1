/*
 * Builds a blur pyramid of up to eight mip levels from an input texture, using two same-sized
 * RGBA32F targets that take turns as source and destination. The targets are created or rebuilt to
 * the width and height inputs before any drawing, even when there is no program. Each level is
 * drawn in two passes, and each pass reads the texture the previous pass wrote. The first pass
 * reads the node's first parameter input instead. The finished texture becomes output 0.
 */
#include "graph/Evaluator.h"
#include "render/ParameterBinding.h"
#include "render/PassNodes.h"
#include "render/RenderTarget.h"

#include <utility>

namespace {

constexpr GLint LevelLocation = 750;
constexpr GLint PassLocation = 751;
constexpr GLint PixelSizeLocation = 1000;
constexpr int32_t MaxLevels = 8;

// Creates a one-attachment RGBA32F target, then generates mipmaps on its colour texture so every
// level of the chain exists before SetLevel attaches a lower level for drawing.
RenderTarget* CreateMipTarget(uint32_t width, uint32_t height) {
    RenderTarget* target =
        CreateRenderTarget(static_cast<int32_t>(width), static_cast<int32_t>(height), 1, false, GL_RGBA32F);
    glBindTexture(GL_TEXTURE_2D, target->colorTextures[0]);
    glGenerateMipmap(GL_TEXTURE_2D);
    return target;
}

}  // namespace

BlurPyramidNode::~BlurPyramidNode() { DestroyRenderTarget(pingPongTarget); }

void BlurPyramidNode::evaluate() {
    const int32_t prog = program();
    const uint32_t width = input(widthInput());
    const uint32_t height = input(heightInput());

    // A change in either dimension drops both targets together, so source and destination always
    // share one size and one mip chain.
    if (target && (static_cast<uint32_t>(target->width) != width || static_cast<uint32_t>(target->height) != height)) {
        DestroyRenderTarget(target);
        target = nullptr;
        DestroyRenderTarget(pingPongTarget);
        pingPongTarget = nullptr;
    }
    if (!target) target = CreateMipTarget(width, height);
    if (!pingPongTarget) pingPongTarget = CreateMipTarget(width, height);
    // The targets already match the inputs, but without a program nothing is drawn and output 0 is
    // left as it was.
    if (prog < 0) return;

    BindParameters(*this, false);
    // Trace for the first two levels. At level 0, pass 0 reads the input into pingPong, and pass 1
    // swaps and writes target. At level 1, pass 0 writes pingPong from target, and pass 1 writes
    // target again. Because each level ends on pass 1, destination is target after the loop.
    RenderTarget* destination = pingPongTarget;
    RenderTarget* source = target;
    glActiveTexture(GL_TEXTURE0);
    // The current level's size. For 1920 x 1080 the levels run 960 x 540, 480 x 270, and so on
    // down to 15 x 8, and MaxLevels stops the loop there. For 4 x 2 they run 2 x 1 and then 1 x 1,
    // where the break ends the loop after three levels.
    uint32_t w = width, h = height;
    for (int32_t level = 0; level < MaxLevels; ++level) {
        glUniform1i(LevelLocation, level);
        // One texel of the current level, such as 1/960 by 1/540 at level 1 for a 1920 x 1080
        // input.
        glUniform2f(PixelSizeLocation, 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
        for (int32_t pass = 0; pass < 2; ++pass) {
            glUniform1i(PassLocation, pass);
            const bool first = level == 0 && pass == 0;
            // Each pass reads what the previous one wrote.
            if (!first) std::swap(destination, source);
            Begin(*destination);
            SetLevel(*destination, level);
            if (first) {
                glActiveTexture(GL_TEXTURE0);
                // The input is a raw texture name taken from the graph, bound straight to unit 0.
                glBindTexture(GL_TEXTURE_2D, input(firstParamInput()));
            } else {
                BindColorToUnit(*source);
            }
            DrawFullscreenTriangle();
            End(*destination);
            // Every level written so far becomes readable again.
            BindColorToUnit(*destination);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 8);
        }
        if (w == 1 && h == 1) break;  // the 1 x 1 level is done
        // Halving floors odd sizes and holds each axis at 1 once it reaches it, so a 3 x 1 level
        // becomes 1 x 1.
        w = w / 2 > 0 ? w / 2 : 1;
        h = h / 2 > 0 ? h / 2 : 1;
    }
    BindParameters(*this, true);
    glUseProgram(0);
    // By the trace above this is always target's colour texture.
    outputs[0].value = destination->colorTextures[0];
}
