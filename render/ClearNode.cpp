#include "graph/FramebufferNodes.h"

// Stand-in until the rendering nodes land.
void ClearNode::evaluate() {}
