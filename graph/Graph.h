#pragma once
#include <cstdint>

#include "graph/GrowArray.h"
#include "graph/Node.h"

// The root of the node graph: owns every node, in Project order.
struct Graph {
    // Per shader program index: the active uniform locations of the linked
    // program (null until recorded).
    GrowArray<GrowArray<int32_t>*> activeUniforms;
    // A node's index here is the index every connection uses; an entry may
    // be null when its node could not be made.
    GrowArray<Node*> nodes;
};

// The one Graph of the process; null until CreateGraph.
extern Graph* TheGraph;

// Creates the one Graph and publishes it process-wide.
void CreateGraph();

// Destroys the Graph and every node in it, then clears TheGraph. The player
// never calls it; tools and tests that build several graphs do.
void DestroyGraph();
