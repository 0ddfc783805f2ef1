#pragma once
#include "graph/Node.h"

// A node that reads a file the Project names (the image and the mesh node):
// the loader hands it the name without knowing what the node does with it.
class FileNode : public Node {
public:
    // Points into the Project's string table.
    const char* fileName = nullptr;
};
