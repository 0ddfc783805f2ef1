#pragma once
#include <cstdint>

#include "graph/Node.h"

// Nodes that compute plain numbers and touch no GL.

// Output k = input k.
class ValueNode : public Node {
public:
    void evaluate() override;
};

// Output 0 = input 0 rounded to the nearest integer, halves to even.
class RoundNode : public Node {
public:
    void evaluate() override;
};

// Passes on one group of inputs, chosen by a selector (input 1) among a
// number of groups (input 0).
class SwitchNode : public Node {
public:
    void evaluate() override;
    bool isSwitch() const override { return true; }
};

// Outputs the inputs of its previous evaluation; recomputes every frame.
class DelayNode : public Node {
public:
    void evaluate() override;

    GrowArray<SlotWord> history;
};

// Builds an orthonormal camera frame from position, direction, up and field
// of view.
class CameraNode : public Node {
public:
    void evaluate() override;
};

// Outputs the music clock in beats.
class TimeNode : public Node {
public:
    void evaluate() override;
};

// Reads a texture back to a file while active; nothing in the player
// activates it.
class CaptureNode : public Node {
public:
    void evaluate() override;

    uint8_t active = 0;
    int32_t width = 1920;
    int32_t height = 1080;
    int32_t capturePosition = 0;
    float stopTime = -1.0f;
    void* file = nullptr;
    unsigned char* pixels = nullptr;
};

// The switch's group layout, shared by the evaluator's input filter and the
// switch's own evaluation.
struct SwitchGroups {
    int32_t count;     // number of groups, at least 1
    int32_t size;      // inputs per group
    int32_t selected;  // selector modulo count, truncated toward zero
};
SwitchGroups ReadSwitchGroups(Node& node);
// Whether input k (k >= 2) of a switch lies in the selected group.
bool InSelectedGroup(const SwitchGroups& groups, int32_t k);
