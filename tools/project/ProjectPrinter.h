#pragma once
#include <string>

#include "tools/project/ProjectModel.h"

namespace project {

// One row per node (class, inputs/outputs, program, connections, constants,
// outputs), then the curve data, the file names and the stream totals.
std::string PrintTable(const Project& project, const Streams& streams);

// The Project as source the compiler reads back to the same streams.
std::string PrintSource(const Project& project);

// A float as the shortest decimal that reads back to the same bits, or as
// bits:XXXXXXXX where no decimal does (NaN payloads).
std::string FloatText(float value);

}  // namespace project
