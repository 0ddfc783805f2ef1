#include "graph/Evaluator.h"

#include "base/DisplaySize.h"
#include "graph/Graph.h"
#include "graph/ProjectLoader.h"
#include "graph/SwitchGroups.h"

int32_t FrameNumber = 0;

namespace {

EvaluateObserver evaluateObserver = nullptr;

Node* NodeAt(int32_t index) { return TheGraph->nodes[index]; }

// Plain values change when their value does (floats compared as floats, so
// -0.0 equals 0.0 and NaN never equals itself); everything else is a word.
bool InputChanged(int32_t kind, SlotWord now, SlotWord last) {
    if (kind == Float) return WordToFloat(now) != WordToFloat(last);
    return now != last;
}

}  // namespace

void SetEvaluateObserver(EvaluateObserver observer) { evaluateObserver = observer; }

bool EvaluatedThisFrame(const Node& node) { return node.evaluatedFrames[0] == FrameNumber; }

SlotWord& FetchInput(Node& node, int32_t i) {
    if (i < 0) i += node.inputCount;
    InputSlot& slot = node.inputs[i];
    if (slot.source >= 0) {
        Node* source = NodeAt(slot.source);
        if (source) return source->outputs[slot.value].value;
        // A node that could not be made reads as 0 to its consumers.
        static SlotWord missingSource;
        missingSource = 0;
        return missingSource;
    }
    if (slot.source == SystemSource && slot.kind != Framebuffer) {
        // Signed and unsigned views of one integer may alias.
        if (slot.value == SystemRenderWidth) return reinterpret_cast<SlotWord&>(RenderWidth);
        if (slot.value == SystemRenderHeight) return reinterpret_cast<SlotWord&>(RenderHeight);
    }
    return slot.value;
}

void EvaluateNode(int32_t index) {
    Node* node = NodeAt(index);
    if (!node || node->visiting) return;
    node->visiting = 1;
    bool changed = node->dirty == 1 || node->inputCount == 0;
    bool isSwitch = node->isSwitch();
    for (int32_t k = 0; k < node->inputCount; ++k) {
        if (isSwitch && k >= 2 && !InSelectedGroup(ReadSwitchGroups(*node), k)) continue;
        InputSlot& slot = node->inputs[k];
        SlotWord now = FetchInput(*node, k);
        if (InputChanged(slot.kind, now, node->lastInputs[k])) {
            node->lastInputs[k] = now;
            changed = true;
        }
        if (slot.source < 0) continue;
        Node* source = NodeAt(slot.source);
        if (!source) continue;
        // In-place chains: a change at or before the passed-through input
        // makes the upstream chain member redraw first.
        for (int32_t c = 0; c < node->outputCount; ++c) {
            if (node->outputs[c].passInput == k && changed && !EvaluatedThisFrame(*source)) {
                source->dirty = 1;
            }
        }
        if (!EvaluatedThisFrame(*source)) EvaluateNode(slot.source);
        // A redrawn resource counts as a change although its name stays.
        if (IsResourceKind(slot.kind) && source->changedFrames[0] == FrameNumber) changed = true;
    }
    if (changed) {
        node->dirty = 0;
        if (evaluateObserver) evaluateObserver(index, false);
        node->evaluate();
        if (evaluateObserver) evaluateObserver(index, true);
        node->changedFrames[0] = FrameNumber;
    }
    node->visiting = 0;
    node->evaluatedFrames[0] = FrameNumber;
    for (int32_t c = 0; c < node->outputCount; ++c) {
        int32_t passInput = node->outputs[c].passInput;
        if (passInput != -1) node->outputs[c].value = FetchInput(*node, passInput);
    }
}

void EvaluateFrame() {
    if (!TheGraph) return;
    GrowArray<Node*>& nodes = TheGraph->nodes;
    for (int32_t i = 0; i < nodes.count; ++i) {
        if (nodes[i]) nodes[i]->visiting = 0;
    }
    for (int32_t i = 0; i < nodes.count; ++i) {
        Node* node = nodes[i];
        if (node && !EvaluatedThisFrame(*node) && node->dirty == 1) EvaluateNode(i);
    }
    if (OutputNode >= nodes.count) OutputNode = -1;
    if (OutputNode >= 0) EvaluateNode(OutputNode);
    ++FrameNumber;
}
