#include "graph/MeshNode.h"

// Stand-in until the mesh node lands.
void MeshNode::evaluate() {}
