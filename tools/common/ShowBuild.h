#pragma once
// The show the studio runs: its Project compiled from the readable source by
// the build's own compiler, and the graph made from it.
#include <memory>
#include <string>

#include "graph/Project.h"
#include "tools/common/SourceFile.h"
#include "tools/project/ProjectModel.h"

struct CompiledShow {
    project::Project source;   // with node names, for the overlay
    project::Streams streams;  // the graph's file names point in here
    Project project;           // the streams as the loader reads them
    FileIdentity identity;     // of the source file as it was read
};

// Reads, checks and encodes the source. Null with one line in `error`
// ("file:line: message") when the compiler refuses it.
std::unique_ptr<CompiledShow> CompileShow(const std::string& path, std::string& error);

// Whether the two Projects have the same nodes, connections and files, so
// that they differ at most in constant values and curve keys.
bool SameStructure(const project::Project& a, const project::Project& b);

// Takes the constants and curves of `show` (of the same structure as the
// running one) into the running graph in place: render targets, pictures,
// the mesh and the history of the temporal passes stay, so the next frame
// shows the change as if it had always been there.
void PatchShowGraph(const CompiledShow& show, double scale);

// Replaces the graph with one made from `show` at the preview scale, as
// BuildShowGraph (tools/common/OffscreenShow.h) makes every tool's: FrameNumber
// starts again at 0 and the programs' active uniforms are recorded for it.
// The show must outlive the graph. False when the loader refuses the streams.
bool BuildShowGraph(const CompiledShow& show, double scale);
