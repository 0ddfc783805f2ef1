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
// activates it, so it has no evaluation of its own.
class CaptureNode : public Node {
public:
    uint8_t active = 0;
    int32_t width = 1920;
    int32_t height = 1080;
    int32_t capturePosition = 0;
    float stopTime = -1.0f;
    void* file = nullptr;
    unsigned char* pixels = nullptr;
};
