/*
 * Creates the process-wide Graph and tears it down, freeing each node and uniform array before the
 * Graph itself and then clearing the pointer.
 */
#include "graph/Graph.h"

#include "base/Runtime.h"

Graph* TheGraph = nullptr;

void CreateGraph() { TheGraph = CreateZeroed<Graph>(); }

void DestroyGraph() {
    if (!TheGraph) return;
    for (int32_t i = 0; i < TheGraph->nodes.count; ++i) DestroyZeroed(TheGraph->nodes[i]);
    for (int32_t i = 0; i < TheGraph->activeUniforms.count; ++i) {
        DestroyZeroed(TheGraph->activeUniforms[i]);
    }
    DestroyZeroed(TheGraph);
    TheGraph = nullptr;
}
