#include "tools/capture/ShowValues.h"

#include <cmath>

#include "graph/CurveNode.h"
#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "graph/ProjectLoader.h"
#include "render/ValueNodes.h"
#include "tools/capture/CaptureOptions.h"

namespace {

// The node classes whose outputs are numbers rather than GL objects. Nodes do
// not record their type, so the class tells.
const char* PlainValueClass(Node* node) {
    if (dynamic_cast<TimeNode*>(node)) return "TimeNode";
    if (dynamic_cast<CurveNode*>(node)) return "CurveNode";
    if (dynamic_cast<CameraNode*>(node)) return "CameraNode";
    if (dynamic_cast<DelayNode*>(node)) return "DelayNode";
    if (dynamic_cast<RoundNode*>(node)) return "RoundNode";
    if (dynamic_cast<SwitchNode*>(node)) return "SwitchNode";
    if (dynamic_cast<ValueNode*>(node)) return "ValueNode";
    return nullptr;
}

// JSON has no NaN or infinities; they are written as strings so nothing is lost.
void PrintFloat(std::FILE* out, float value) {
    if (std::isnan(value))
        std::fputs("\"nan\"", out);
    else if (std::isinf(value))
        std::fputs(value > 0 ? "\"inf\"" : "\"-inf\"", out);
    else
        std::fprintf(out, "%.9g", static_cast<double>(value));
}

}  // namespace

float ShowLengthBeats() { return ProjectLength; }

void EvaluateShowValues() {
    for (int32_t index = 0; TheGraph && index < TheGraph->nodes.count; ++index) {
        Node* node = TheGraph->nodes[index];
        if (node && PlainValueClass(node) && !EvaluatedThisFrame(*node)) EvaluateNode(index);
    }
    ++FrameNumber;
}

void PrintShowValues(std::FILE* out, uint32_t samples, int64_t rangeFrames) {
    std::fprintf(out, "{\n  \"samples\": %u,\n  \"beat\": ", samples);
    PrintFloat(out, static_cast<float>(static_cast<double>(samples) / SamplesPerBeat));
    // FrameNumber has already moved on to the next frame.
    // The show's length, for scripts that split it (tools/video).
    std::fprintf(out, ",\n  \"length\": ");
    PrintFloat(out, ShowLengthBeats());
    // A range's frame count, for scripts that split it into pieces.
    if (rangeFrames >= 0) std::fprintf(out, ",\n  \"frames\": %lld", static_cast<long long>(rangeFrames));
    std::fprintf(out, ",\n  \"frame\": %d,\n  \"nodes\": [", FrameNumber - 1);
    bool first = true;
    for (int32_t index = 0; TheGraph && index < TheGraph->nodes.count; ++index) {
        Node* node = TheGraph->nodes[index];
        const char* type = node ? PlainValueClass(node) : nullptr;
        if (!type) continue;
        std::fprintf(out, "%s\n    {\"index\": %d, \"type\": \"%s\", \"outputs\": [", first ? "" : ",", index, type);
        for (int32_t k = 0; k < node->outputCount; ++k) {
            if (k > 0) std::fputs(", ", out);
            const OutputSlot& slot = node->outputs[k];
            // A switch may pass on GL objects (the picture cards); their names
            // say nothing about the show and depend on what was drawn, so they
            // are left out.
            if (slot.kind == Float)
                PrintFloat(out, WordToFloat(slot.value));
            else if (slot.kind == Int)
                std::fprintf(out, "%d", WordToInt(slot.value));
            else
                std::fputs("null", out);
        }
        std::fputs("]}", out);
        first = false;
    }
    std::fputs(first ? "]\n}\n" : "\n  ]\n}\n", out);
}
