#pragma once
#include <cstdint>

#include "graph/FileNode.h"

struct Mesh;

// Loads a mesh file on its first evaluation; outputs the vertex array and the
// triangle count of its first part.
class MeshNode : public FileNode {
public:
    ~MeshNode() override;
    void evaluate() override;

    uint8_t meshLoaded = 0;
    // Owned; made by the node when it first loads.
    Mesh* mesh = nullptr;
};
