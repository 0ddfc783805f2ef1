/*
 * Compiles a show source file into the streams the graph loader reads, then builds the running
 * graph from them. CompileShow parses, checks and encodes the source, then fills the loader's
 * Project with pointers into the CompiledShow's own streams, so the object lives on the heap and
 * must stay where it is while the graph uses it. BuildShowGraph replaces the graph, applies the
 * preview scale and records the programs' uniforms.
 */
#include "tools/studio/ShowBuild.h"

#include <bit>
#include <fstream>
#include <sstream>

#include "graph/Graph.h"
#include "graph/ProjectLoader.h"
#include "render/ShaderPrograms.h"
#include "tools/project/ProjectChecks.h"
#include "tools/project/SourceParser.h"
#include "tools/project/StreamCodec.h"
#include "tools/studio/PreviewScale.h"

std::unique_ptr<CompiledShow> CompileShow(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    auto show = std::make_unique<CompiledShow>();
    try {
        // Any of these three steps may throw ProjectError; its message becomes the error and no
        // show is returned.
        show->source = project::ParseSource(text.str(), path);
        project::CheckProject(show->source, path);
        show->streams = project::EncodeProject(show->source);
    } catch (const project::ProjectError& fault) {
        error = fault.message;
        return nullptr;
    }
    const project::Streams& s = show->streams;
    // The length is kept in the streams as the raw bits of a float and is reinterpreted here
    // unchanged.
    show->project.length = std::bit_cast<float>(s.lengthBits);
    show->project.nodeCount = s.nodeCount;
    show->project.outputNode = s.outputNode;
    // Pointer and count for each stream; these point into show->streams, so they are only valid
    // while that show exists.
    show->project.streams = {s.bytes.data(),  static_cast<int32_t>(s.bytes.size()),
                             s.shorts.data(), static_cast<int32_t>(s.shorts.size()),
                             s.floats.data(), static_cast<int32_t>(s.floats.size()),
                             s.words.data(),  static_cast<int32_t>(s.words.size())};
    return show;
}

bool BuildShowGraph(const CompiledShow& show, float scale) {
    DestroyGraph();
    CreateGraph();
    // When the load is refused, the new graph stays as the loader left it, with no scale or
    // uniforms applied.
    if (!LoadProject(show.project)) return false;
    ApplyStudioScale(scale);
    InstallBindingTables();
    for (int i = 0; i < ProgramCount; ++i) RecordActiveUniforms(i);
    return true;
}
