#pragma once
#include "graph/Node.h"
#include "graph/NodeType.h"

// Creates a zero-filled, constructed node of one type; null when the heap is
// exhausted.
using NodeCreator = Node* (*)();

// One creation function per NodeType, indexed by it. Most node classes live
// in the render layer above, which fills the table (RegisterNodeTypes);
// until then every entry is null.
extern NodeCreator NodeFactory[NodeTypeCount];

// A node of the given type; null for a type outside the table, one not
// registered, or an exhausted heap.
Node* CreateNode(int32_t type);
