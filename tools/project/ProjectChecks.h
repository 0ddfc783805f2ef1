#pragma once
#include "tools/project/ProjectModel.h"
#include "tools/project/SourceParser.h"

namespace project {

// Checks everything the player's loader and evaluator trust without testing:
// node types, counts within the slots and within a byte where the format
// stores one, connections to existing nodes and outputs with matching kinds,
// program parameter and unit counts, curve layout and file names. Throws
// ProjectError with one line naming the node and slot.
void CheckProject(const Project& project, const std::string& sourceName);

}  // namespace project
