#pragma once
// Graphs for measuring and testing the evaluator without a GL context: the
// built-in Project with its GL nodes swapped for inert ones of the same
// shape, and synthetic graphs of plain value nodes.
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "base/Runtime.h"
#include "graph/Graph.h"
#include "graph/NodeFactory.h"
#include "graph/ProjectLoader.h"
#include "render/NodeTypes.h"
#include "render/ValueNodes.h"

namespace inert {

// Keeps the slots and connections of the node it replaces, draws nothing.
class InertNode : public Node {};

inline bool IsGlType(int32_t type) {
    switch (type) {
        case BlurPyramidNodeType:
        case ClearNodeType:
        case RenderTargetNodeType:
        case DrawNodeType:
        case PassNodeType:
        case AttachmentNodeType:
        case MeshNodeType:
        case MeshDrawNodeType:
        case FeedbackPassNodeType:
        case ImageNodeType:
            return true;
        default:
            return false;
    }
}

// The type a node was made as, by comparing with a fresh node of each type.
inline int32_t TypeOf(const Node& node) {
    RegisterNodeTypes();
    for (int32_t type = 0; type < NodeTypeCount; ++type) {
        Node* sample = CreateNode(type);
        bool same = typeid(node) == typeid(*sample);
        DestroyZeroed(sample);
        if (same) return type;
    }
    return -1;
}

// Loads the built-in Project and makes its GL nodes inert.
inline void LoadInertBuiltinProject() {
    LoadProject();
    GrowArray<Node*>& nodes = TheGraph->nodes;
    for (int32_t i = 0; i < nodes.count; ++i) {
        Node* original = nodes[i];
        if (!IsGlType(TypeOf(*original))) continue;
        InertNode* inert = CreateZeroed<InertNode>();
        inert->inputCount = original->inputCount;
        inert->outputCount = original->outputCount;
        inert->tag = original->tag;
        std::memcpy(inert->inputs, original->inputs, sizeof inert->inputs);
        std::memcpy(inert->outputs, original->outputs, sizeof inert->outputs);
        nodes[i] = inert;
        DestroyZeroed(original);
    }
}

// A graph of n nodes: node 0 has no inputs (it recomputes at every visit,
// like the clock), every other node i copies node i - 1 and also reads node
// i / 2, so the last node, the output node, reaches all of them.
inline void BuildChainGraph(int32_t n) {
    RegisterNodeTypes();
    GrowArray<Node*>& nodes = TheGraph->nodes;
    for (int32_t i = 0; i < n; ++i) {
        Node* node = CreateNode(ValueNodeType);
        node->outputCount = 1;
        node->outputs[0].kind = Float;
        if (i > 0) {
            node->inputCount = 2;
            node->inputs[0] = {i - 1, 0, Float};
            node->inputs[1] = {i / 2, 0, Float};
        }
        nodes.push(node);
    }
    OutputNode = n - 1;
}

// Inputs plus nodes: the work one steady frame visits.
inline int64_t GraphSize() {
    int64_t size = 0;
    for (int32_t i = 0; i < TheGraph->nodes.count; ++i) size += 1 + TheGraph->nodes[i]->inputCount;
    return size;
}

}  // namespace inert
