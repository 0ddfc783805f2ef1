#pragma once
#include "graph/Node.h"
#include "graph/NodeType.h"

// Creates a zero-filled, constructed node of one type; null when the heap is
// exhausted.
using NodeCreator = Node* (*)();

// One creation function per NodeType, indexed by it.
extern const NodeCreator NodeFactory[NodeTypeCount];

// The factory entry for a type byte; null for a type outside the table.
Node* CreateNode(int32_t type);
