#include "graph/ProgramNode.h"

// Stand-in until render targets land: then the holder destroys its target.
TargetHolder::~TargetHolder() {}
