/*
 * Turns four integer inputs (width, height, colour count, depth flag) into a GL_RGBA32F render
 * target, keeping the node's existing target while every parameter matches and rebuilding it when
 * any differs.
 */
#include "render/FramebufferNodes.h"
#include "render/RenderTarget.h"

void RenderTargetNode::evaluate() {
    const int32_t width = inputInt(0);
    const int32_t height = inputInt(1);
    const int32_t colorCount = inputInt(2);
    const bool depth = inputInt(3) > 0;

    // Bad parameters disable the chain downstream but keep the last target.
    if (width < 1 || height < 1 || colorCount < 1 || colorCount > MaxColorTextures) {
        setOutputInt(0, -1);
        return;
    }
    // A change in size, colour count or depth presence destroys the old target; for example 256 x
    // 256 with 2 colours changing to 3 colours rebuilds it.
    if (target && (target->colorCount != colorCount || target->width != width || target->height != height ||
                   (target->hasDepth != 0) != depth)) {
        DestroyRenderTarget(target);
        target = nullptr;
    }
    if (!target) target = CreateRenderTarget(width, height, colorCount, depth, GL_RGBA32F);

    outputs[0].value = target->framebuffer.name;
    setOutputInt(1, target->width);
    setOutputInt(2, target->height);
}
