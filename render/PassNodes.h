#pragma once
#include <cstdint>

#include "graph/ProgramNode.h"

// Full-screen pass into a target with one colour texture per output.
class PassNode : public TargetProgramNode {
public:
    void evaluate() override;
};

// Mip pyramid blur, ping-ponging between its target and a second one.
class BlurPyramidNode : public TargetProgramNode {
public:
    ~BlurPyramidNode() override;
    void evaluate() override;

    RenderTarget* pingPongTarget = nullptr;
};

// Full-screen pass that also writes a history texture and reads the one it
// wrote at its previous evaluation.
class FeedbackPassNode : public TargetProgramNode {
public:
    ~FeedbackPassNode() override;
    void evaluate() override;

    uint32_t historyTextures[2] = {0, 0};
};
