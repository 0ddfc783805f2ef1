#pragma once
#include <cstdint>

#include "graph/Node.h"

// A node that runs one shader program: input 0 holds the program index and
// the shader parameters start at firstParamInput().
class ProgramNode : public Node {
public:
    virtual int32_t firstParamInput() const { return 1; }
    virtual int32_t programInput() const { return 0; }
    // The program index, read as an integer from the program input.
    virtual int32_t program();
};

struct RenderTarget;

// Owns the render target a node draws into; null until the node first makes
// it. Destroying the holder destroys the target.
class TargetHolder {
public:
    TargetHolder() = default;
    TargetHolder(const TargetHolder&) = delete;
    TargetHolder& operator=(const TargetHolder&) = delete;
    virtual ~TargetHolder();

    RenderTarget* target = nullptr;
};

// A program node rendering into a target of its own: inputs 1 and 2 hold the
// target's width and height, parameters start at input 3.
class TargetProgramNode : public ProgramNode, public TargetHolder {
public:
    int32_t firstParamInput() const override { return 3; }
    virtual int32_t widthInput() const { return 1; }
    virtual int32_t heightInput() const { return 2; }
};
