#pragma once
#include <cstdint>

#include "graph/ProgramNode.h"

// Nodes that work on a framebuffer they receive on their last input and pass
// it on, forming in-place chains; the render target node makes one.

// Creates or resizes a render target; outputs its framebuffer name.
class RenderTargetNode : public Node, public TargetHolder {
public:
    void evaluate() override;
};

// Clears a framebuffer to a colour, and optionally its depth.
class ClearNode : public Node {
public:
    void evaluate() override;
};

// Draws a full-screen triangle with its program into a framebuffer.
class DrawNode : public ProgramNode {
public:
    void evaluate() override;
};

// Draws a mesh's triangles with its program into a framebuffer.
class MeshDrawNode : public ProgramNode {
public:
    void evaluate() override;
};

// Looks up a colour texture attached to a framebuffer.
class AttachmentNode : public Node {
public:
    void evaluate() override;
};
