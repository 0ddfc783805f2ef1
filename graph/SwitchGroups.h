#pragma once
#include <cstdint>

#include "graph/Node.h"

// The switch's group layout: which inputs the evaluator visits and which the
// switch passes on. Both read it through here, so they cannot disagree.
struct SwitchGroups {
    int32_t count;     // number of groups, at least 1
    int32_t size;      // inputs per group
    int32_t selected;  // selector modulo count, truncated toward zero
};
SwitchGroups ReadSwitchGroups(Node& node);
// Whether input k (k >= 2) of a switch lies in the selected group.
bool InSelectedGroup(const SwitchGroups& groups, int32_t k);
