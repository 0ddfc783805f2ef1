#pragma once
#include <cstdint>

#include "graph/Node.h"
#include "graph/SlotWord.h"

// Number of the frame being evaluated: 0 at start-up, one more after every
// EvaluateFrame.
extern int32_t FrameNumber;

// Evaluates one frame of the Graph: the nodes that keep themselves dirty,
// then the output node, each pulling its sources in depth first.
void EvaluateFrame();

// Evaluates the node at index (its sources first, as needed), recomputes it
// when an input changed, and refreshes its pass-through outputs.
void EvaluateNode(int32_t index);

// The word input i of node reads; a negative i counts from the end. The
// reference stays valid for the frame.
SlotWord& FetchInput(Node& node, int32_t i);

// Whether the node was visited in the current frame.
bool EvaluatedThisFrame(const Node& node);

// Tool hook: the studio's pass timer (tools/studio/PassTimes.cpp) and the
// frame cost benchmark hear of every recomputation, before (finished false)
// and after it (finished true).
// Null, as in the player: nobody.
using EvaluateObserver = void (*)(int32_t index, bool finished);
void HookEvaluateObserver(EvaluateObserver observer);
