#include "tools/studio/PreviewScale.h"

#include <algorithm>
#include <cmath>

#include "graph/FramebufferNodes.h"
#include "graph/Graph.h"
#include "graph/PassNodes.h"

namespace {

void ScaleConstant(Node& node, int32_t input, float scale) {
    InputSlot& slot = node.inputs[input];
    if (slot.source != ConstantSource || slot.kind != Int) return;
    const int32_t size = WordToInt(slot.value);
    slot.value = IntToWord(std::max(1, static_cast<int32_t>(std::lround(size * scale))));
}

}  // namespace

// Interim: the target sizes alone, until the tools' shared preview scale
// (which also keeps pixel-sized parameters in proportion) takes its place.
void ApplyStudioScale(float scale) {
    for (int32_t i = 0; i < TheGraph->nodes.count; ++i) {
        Node* node = TheGraph->nodes[i];
        if (!node) continue;
        if (dynamic_cast<RenderTargetNode*>(node)) {
            ScaleConstant(*node, 0, scale);
            ScaleConstant(*node, 1, scale);
        } else if (dynamic_cast<TargetProgramNode*>(node)) {
            ScaleConstant(*node, 1, scale);
            ScaleConstant(*node, 2, scale);
        }
    }
}
