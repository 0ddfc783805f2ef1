#include "graph/PassNodes.h"

// Stand-in until the rendering nodes land.
void PassNode::evaluate() {}
