#pragma once
#include <string>

#include "tools/project/ProjectModel.h"

namespace project {

// The streams as a file of their own, so the tool can read back what it
// built: "ZPRJ", the three scalars, the five counts, then the elements, all
// little-endian.
std::string StreamsToFile(const Streams& streams);
// Throws ProjectError when the file is not a complete streams file.
Streams StreamsFromFile(const std::string& data);

// The streams as a C++ source defining the player's BuiltinProject.
std::string StreamsToCpp(const Streams& streams);

}  // namespace project
