#include "graph/SwitchGroups.h"

SwitchGroups ReadSwitchGroups(Node& node) {
    SwitchGroups groups;
    groups.count = node.inputInt(0);
    if (groups.count < 1) groups.count = 1;
    groups.size = (node.inputCount - 2) / groups.count;
    groups.selected = node.inputInt(1) % groups.count;
    return groups;
}

bool InSelectedGroup(const SwitchGroups& groups, int32_t k) {
    // With fewer inputs than groups no group holds an input.
    if (groups.size < 1 || groups.selected < 0) return false;
    return (k - 2) / groups.size == groups.selected;
}
