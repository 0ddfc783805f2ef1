#pragma once
// The show the studio runs: its Project compiled from the readable source by
// the build's own compiler, and the graph made from it.
#include <memory>
#include <string>

#include "graph/Project.h"
#include "tools/project/ProjectModel.h"

struct CompiledShow {
    project::Project source;   // with node names, for the overlay
    project::Streams streams;  // the graph's file names point in here
    Project project;           // the streams as the loader reads them
};

// Reads, checks and encodes the source. Null with one line in `error`
// ("file:line: message") when the compiler refuses it.
std::unique_ptr<CompiledShow> CompileShow(const std::string& path, std::string& error);

// Replaces the graph with one made from `show` at the preview scale, and
// records the programs' active uniforms for it. The show must outlive the
// graph. False when the loader refuses the streams.
bool BuildShowGraph(const CompiledShow& show, float scale);
