#pragma once
#include <string>

#include "tools/project/ProjectModel.h"
#include "tools/project/SourcePlaces.h"

namespace project {

// A fault in a Project source or stream, reported as one line.
struct ProjectError {
    std::string message;
};

// Reads the readable Project source (named nodes, connections by name,
// curves as key lists). Throws ProjectError naming the line, node and slot.
// `places`, when given, receives where each node, input, segment, track and
// key stands in the text.
Project ParseSource(const std::string& text, const std::string& sourceName, SourcePlaces* places = nullptr);

}  // namespace project
