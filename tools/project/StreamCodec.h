#pragma once
#include "tools/project/ProjectModel.h"
#include "tools/project/SourceParser.h"

namespace project {

// Lays a checked Project out as the player's four streams, in the loader's
// order of reads.
Streams EncodeProject(const Project& project);

// Reads streams back into a Project in the loader's order. Streams that end
// early or hold unknown node types throw ProjectError; nodes get generated
// names (n0, n1, ...) and slots their numbers (i0, o0, ...).
Project DecodeProject(const Streams& streams);

}  // namespace project
