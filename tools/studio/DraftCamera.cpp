#include "tools/studio/DraftCamera.h"

#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "render/ValueNodes.h"

namespace {

// A delay of numbers only: one that delays a picture would draw it.
bool DelaysNumbers(const Node& node) {
    for (int32_t k = 0; k < node.inputCount; ++k)
        if (node.inputs[k].kind != Int && node.inputs[k].kind != Float) return false;
    return true;
}

}  // namespace

void EvaluateDelayedValues() {
    if (!TheGraph) return;
    for (int32_t index = 0; index < TheGraph->nodes.count; ++index) {
        Node* node = TheGraph->nodes[index];
        if (dynamic_cast<DelayNode*>(node) && DelaysNumbers(*node) && !EvaluatedThisFrame(*node)) EvaluateNode(index);
    }
    ++FrameNumber;
}
