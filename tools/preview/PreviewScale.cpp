#include "tools/preview/PreviewScale.h"

#include <algorithm>
#include <cmath>

#include "graph/ProgramNode.h"
#include "render/BindingTables.h"
#include "render/FramebufferNodes.h"
#include "render/PassNodes.h"

namespace {

// Shader parameters that count pixels of the target they are drawn into.
struct PixelLength {
    int32_t program;
    int32_t location;
};
constexpr PixelLength PixelLengths[] = {
    {2, 11},  // bokeh gather: bokeh_maxSize
    {3, 11},  // bokeh composite: bokeh_maxSize
};

void ScaleSizeConstant(Node& node, int32_t input, double scale) {
    if (input >= node.inputCount) return;
    InputSlot& slot = node.inputs[input];
    if (slot.source != ConstantSource || slot.kind != Int) return;
    const int32_t size = WordToInt(slot.value);
    if (size < 1) return;  // a bad size stays bad: the node disables itself as written
    const auto scaled = static_cast<int32_t>(std::lround(size * scale));
    slot.value = IntToWord(std::max(scaled, 1));
}

// The float input of `node` that feeds the uniform at `location`, walking the
// float inputs against the program's parameter pairs as the binding does;
// -1 when no constant input feeds it.
int32_t FloatInputOf(ProgramNode& node, int32_t location) {
    const int32_t prog = node.program();
    if (prog < 0 || prog >= ProgramCount) return -1;
    int32_t pair = 0, component = 0;
    for (int32_t k = node.firstParamInput(); k < node.inputCount; ++k) {
        if (node.inputs[k].kind != Float) continue;
        if (pair >= ParamTableCount[prog]) return -1;
        const ParamPair& target = ParamTable[ParamTableStart[prog] + pair];
        if (target.location == location && target.components == 1)
            return node.inputs[k].source == ConstantSource ? k : -1;
        if (++component == target.components) {
            ++pair;
            component = 0;
        }
    }
    return -1;
}

void ScalePixelLengths(ProgramNode& node, double scale) {
    for (const PixelLength& length : PixelLengths) {
        if (node.program() != length.program) continue;
        const int32_t input = FloatInputOf(node, length.location);
        if (input < 0) continue;
        InputSlot& slot = node.inputs[input];
        slot.value = FloatToWord(static_cast<float>(WordToFloat(slot.value) * scale));
    }
}

}  // namespace

bool IsPreviewScale(double scale) { return std::isfinite(scale) && scale > 0.0 && scale <= 1.0; }

void ApplyPreviewScale(Graph& graph, double scale) {
    if (scale == 1.0) return;
    for (int32_t i = 0; i < graph.nodes.count; ++i) {
        Node* node = graph.nodes[i];
        if (!node) continue;
        if (dynamic_cast<RenderTargetNode*>(node)) {
            ScaleSizeConstant(*node, 0, scale);
            ScaleSizeConstant(*node, 1, scale);
        } else if (auto* pass = dynamic_cast<TargetProgramNode*>(node)) {
            ScaleSizeConstant(*pass, pass->widthInput(), scale);
            ScaleSizeConstant(*pass, pass->heightInput(), scale);
        }
        if (auto* program = dynamic_cast<ProgramNode*>(node)) ScalePixelLengths(*program, scale);
    }
}
