/*
 * Compiles a show's source file into a CompiledShow and either builds the graph from it or patches
 * it into the running graph. CompileShow reads, parses, checks and encodes the source, then fills
 * the loader's Project with pointers into the show's own stream vectors, so the CompiledShow has
 * to stay alive as long as any graph made from it. SameStructure decides whether PatchShowGraph
 * may be used in place of a full rebuild. Patching loads a second graph from the new show, copies
 * its constants, curve segments and file names into the running graph node by node, and then
 * destroys that second graph.
 */
#include "tools/common/ShowBuild.h"

#include <bit>

#include "graph/CurveNode.h"
#include "graph/Graph.h"
#include "graph/ProjectLoader.h"
#include "render/ImageNode.h"
#include "render/MeshNode.h"
#include "render/NodeTypes.h"
#include "render/ShaderPrograms.h"
#include "tools/common/OffscreenShow.h"
#include "tools/common/SourceFile.h"
#include "tools/preview/PreviewScale.h"
#include "tools/project/ProjectChecks.h"
#include "tools/project/SourceParser.h"
#include "tools/project/StreamCodec.h"

std::unique_ptr<CompiledShow> CompileShow(const std::string& path, std::string& error) {
    auto show = std::make_unique<CompiledShow>();
    std::string text, problem;
    if (!ReadSourceFile(path, text, problem, &show->identity)) {
        // The reader's "does not exist" is reported as "cannot be read"; every other reason passes
        // through as it is, after the path.
        error = path + ": " + (problem == "does not exist" ? "cannot be read" : problem);
        return nullptr;
    }
    // Any of the three steps can throw ProjectError, and its message becomes the one-line error.
    try {
        show->source = project::ParseSource(text, path);
        project::CheckProject(show->source, path);
        show->streams = project::EncodeProject(show->source);
    } catch (const project::ProjectError& fault) {
        error = fault.message;
        return nullptr;
    }
    const project::Streams& s = show->streams;
    // The length travels in the streams as raw float bits; bit_cast recovers the float bit for
    // bit.
    show->project.length = std::bit_cast<float>(s.lengthBits);
    show->project.nodeCount = s.nodeCount;
    show->project.outputNode = s.outputNode;
    // These pointers point into the vectors held by *show. Moving the unique_ptr does not move
    // those vectors, so the pointers stay valid while the CompiledShow lives.
    show->project.streams = {s.bytes.data(),  static_cast<int32_t>(s.bytes.size()),
                             s.shorts.data(), static_cast<int32_t>(s.shorts.size()),
                             s.floats.data(), static_cast<int32_t>(s.floats.size()),
                             s.words.data(),  static_cast<int32_t>(s.words.size())};
    return show;
}

bool BuildShowGraph(const CompiledShow& show, double scale) { return BuildShowGraph(show.project, scale); }

namespace {

bool SameInputs(const project::Node& a, const project::Node& b) {
    if (a.inputs.size() != b.inputs.size()) return false;
    for (size_t k = 0; k < a.inputs.size(); ++k) {
        const project::Input& x = a.inputs[k];
        const project::Input& y = b.inputs[k];
        if (x.kind != y.kind || x.source != y.source) return false;
        // A connected input's value names the output it reads.
        if (x.source != project::ConstantSource && x.value != y.value) return false;
    }
    return true;
}

bool SameOutputs(const project::Node& a, const project::Node& b) {
    if (a.outputs.size() != b.outputs.size()) return false;
    for (size_t k = 0; k < a.outputs.size(); ++k)
        if (a.outputs[k].kind != b.outputs[k].kind || a.outputs[k].passInput != b.outputs[k].passInput) return false;
    return true;
}

}  // namespace

bool SameStructure(const project::Project& a, const project::Project& b) {
    // Nodes are compared position by position, so the same nodes in a different order count as a
    // different structure.
    if (a.nodes.size() != b.nodes.size() || a.outputNode != b.outputNode) return false;
    for (size_t n = 0; n < a.nodes.size(); ++n) {
        const project::Node& x = a.nodes[n];
        const project::Node& y = b.nodes[n];
        if (x.type != y.type || x.hasFile != y.hasFile || x.fileName != y.fileName || !SameInputs(x, y) ||
            !SameOutputs(x, y))
            return false;
    }
    return true;
}

void PatchShowGraph(const CompiledShow& show, double scale) {
    // CreateGraph makes the new graph TheGraph, so the running one is kept aside here and restored
    // at the end.
    Graph* running = TheGraph;
    RegisterNodeTypes();
    CreateGraph();
    LoadProject(show.project);
    ApplyPreviewScale(*TheGraph, scale);
    Graph* fresh = TheGraph;
    for (int32_t n = 0; n < running->nodes.count && n < fresh->nodes.count; ++n) {
        Node* to = running->nodes[n];
        Node* from = fresh->nodes[n];
        if (!to || !from) continue;
        for (int32_t k = 0; k < to->inputCount; ++k)
            if (to->inputs[k].source == ConstantSource) to->inputs[k].value = from->inputs[k].value;
        // The static_cast relies on the node at the same index having the same type, which
        // SameStructure checks on the sources beforehand.
        if (auto* curve = dynamic_cast<CurveNode*>(to)) curve->segments = static_cast<CurveNode*>(from)->segments;
        // The names now live in the new show's streams.
        if (auto* image = dynamic_cast<ImageNode*>(to)) image->fileName = static_cast<ImageNode*>(from)->fileName;
        if (auto* mesh = dynamic_cast<MeshNode*>(to)) mesh->fileName = static_cast<MeshNode*>(from)->fileName;
    }
    // At this point TheGraph is the temporary graph, so this destroys that one. Restoring the
    // pointer afterwards makes the patched running graph current again.
    DestroyGraph();
    TheGraph = running;
}
