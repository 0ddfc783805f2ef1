#pragma once
#include <cstdint>

#include "graph/Node.h"

struct Mesh;

// Loads a mesh file on its first evaluation; outputs the vertex array and the
// triangle count of its first part.
class MeshNode : public Node {
public:
    ~MeshNode() override;
    void evaluate() override;

    // Points into the Project's string table.
    const char* fileName = nullptr;
    uint8_t meshLoaded = 0;
    // Owned; made by the node when it first loads.
    Mesh* mesh = nullptr;
};
