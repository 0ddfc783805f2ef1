#pragma once
#include <cstdint>

#include "graph/GrowArray.h"
#include "graph/Slots.h"

// The base of every node type: fixed slot arrays (no allocation per slot),
// and the bookkeeping the evaluator needs. Nodes are made zero-filled by the
// factory, so the constructor only sets what differs from zero.
class Node {
public:
    Node();
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Recomputes the outputs from the inputs; the base does nothing.
    virtual void evaluate() {}
    // Only the switch answers true: the evaluator then visits only the
    // selected group of its inputs.
    virtual bool isSwitch() const { return false; }

    // Input k read as the evaluator's FetchInput does (negative k counts
    // from the end).
    SlotWord& input(int32_t k);
    float inputFloat(int32_t k) { return WordToFloat(input(k)); }
    int32_t inputInt(int32_t k) { return WordToInt(input(k)); }
    // An input is connected when it reads another node or the system source.
    bool inputConnected(int32_t k) const;

    void setOutputFloat(int32_t k, float value) { outputs[k].value = FloatToWord(value); }
    void setOutputInt(int32_t k, int32_t value) { outputs[k].value = IntToWord(value); }

    int32_t outputCount;
    int32_t inputCount;
    InputSlot inputs[SlotCapacity];
    SlotWord lastInputs[SlotCapacity];
    OutputSlot outputs[SlotCapacity];
    // Element 0: FrameNumber of the last visit by the evaluator.
    GrowArray<int32_t> evaluatedFrames;
    // Element 0: FrameNumber of the last recomputation.
    GrowArray<int32_t> changedFrames;
    uint8_t visiting;
    uint8_t dirty;
    // Carried by the Project; the player never reads it.
    int32_t tag;
};
