#pragma once
#include <string>

#include "tools/project/ProjectModel.h"

namespace project {

// A fault in a Project source or stream, reported as one line.
struct ProjectError {
    std::string message;
};

// Reads the readable Project source (named nodes, connections by name,
// curves as key lists). Throws ProjectError naming the line, node and slot.
Project ParseSource(const std::string& text, const std::string& sourceName);

}  // namespace project
