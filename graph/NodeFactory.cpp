/*
 * Looks a type up in the registration table and calls its creator.
 */
#include "graph/NodeFactory.h"

NodeCreator NodeFactory[NodeTypeCount] = {};

Node* CreateNode(int32_t type) {
    if (type < 0 || type >= NodeTypeCount || !NodeFactory[type]) return nullptr;
    return NodeFactory[type]();
}
