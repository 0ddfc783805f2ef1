/*
 * Gives a node its defaults and its input reads; input goes through FetchInput, so a node sees the
 * same words the evaluator compares.
 */
#include "graph/Node.h"

#include "graph/Evaluator.h"

Node::Node() {
    outputCount = 0;
    inputCount = 0;
    for (InputSlot& slot : inputs) {
        slot.source = 0;
        slot.value = 0;
        slot.kind = 0;
    }
    for (SlotWord& word : lastInputs) word = 0;
    for (OutputSlot& slot : outputs) {
        slot.value = 0;
        slot.kind = 0;
        slot.passInput = -1;
    }
    tag = -1;
    visiting = 0;
    dirty = 1;
    // A new node counts as evaluated and changed at frame 0.
    evaluatedFrames.push(0);
    changedFrames.push(0);
}

SlotWord& Node::input(int32_t k) { return FetchInput(*this, k); }

bool Node::inputConnected(int32_t k) const {
    if (k < 0) k += inputCount;
    // Only ConstantSource counts as unconnected, so a system-source input is connected too.
    return inputs[k].source != ConstantSource;
}
