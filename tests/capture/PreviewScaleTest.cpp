// The Project's targets made at a preview scale, in this process.
#include "tools/preview/PreviewScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "audio/AudioClock.h"
#include "base/BeatTime.h"
#include "base/DisplaySize.h"
#include "graph/Evaluator.h"
#include "graph/ProgramNode.h"
#include "graph/ProjectLoader.h"
#include "render/FramebufferNodes.h"
#include "render/NodeTypes.h"
#include "render/RenderTarget.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ScopedHook.h"

namespace {

uint32_t MidShow() { return 100 * static_cast<uint32_t>(SamplesPerBeat); }

// The width and height inputs of a node that makes a target; -1s for others.
std::pair<int32_t, int32_t> SizeInputs(Node& node) {
    if (dynamic_cast<RenderTargetNode*>(&node)) return {0, 1};
    if (auto* pass = dynamic_cast<TargetProgramNode*>(&node)) return {pass->widthInput(), pass->heightInput()};
    return {-1, -1};
}

// Node index to the size the built-in Project writes for its target.
std::map<int32_t, std::pair<int32_t, int32_t>> WrittenSizes() {
    RegisterNodeTypes();
    CreateGraph();
    LoadProject();
    std::map<int32_t, std::pair<int32_t, int32_t>> sizes;
    for (int32_t i = 0; i < TheGraph->nodes.count; ++i) {
        Node& node = *TheGraph->nodes[i];
        auto [w, h] = SizeInputs(node);
        if (w >= 0) sizes[i] = {node.inputInt(w), node.inputInt(h)};
    }
    DestroyGraph();
    return sizes;
}

int32_t Scaled(int32_t size, double scale) { return std::max(1, static_cast<int32_t>(std::lround(size * scale))); }

}  // namespace

TEST(PreviewScale, OnlyFractionsUpToOneArePreviewScales) {
    for (double scale : {0.01, 0.25, 0.5, 1.0}) EXPECT_TRUE(IsPreviewScale(scale)) << scale;
    for (double scale : {0.0, -0.5, 1.0001, 2.0, std::nan(""), HUGE_VAL}) EXPECT_FALSE(IsPreviewScale(scale)) << scale;
}

// Every target the show makes (the G-buffer, each pass, the blur pyramid,
// the anti-aliasing history) comes out at the scaled size. The programs are
// not compiled: the targets are made all the same and the test stays quick.
// Without programs the blur pyramid sets its uniforms with no program in use,
// which raises GL_INVALID_OPERATION; GL errors are the tool test's business,
// but they stay set on the context this process's other GL tests share until
// someone reads them, so the test reads them before it ends.
TEST(PreviewScale, ShowTargetsAreMadeAtTheScaledSize) {
    if (!RequireGlContext()) GTEST_SKIP() << "no GL context";
    DisplayWidth = RenderWidth = RenderHeight = DisplayHeight = 64;
    ScopedClockSource clock(&MidShow);
    const auto written = WrittenSizes();
    ASSERT_GE(written.size(), 10u);
    EXPECT_EQ(written.begin()->second, std::make_pair(1440, 1080));

    for (double scale : {0.5, 0.25, 0.001}) {
        RegisterNodeTypes();
        CreateGraph();
        LoadProject();
        ApplyPreviewScale(*TheGraph, scale);
        for (int frame = 0; frame < 3; ++frame) EvaluateFrame();

        int made = 0;
        for (const auto& [index, size] : written) {
            Node& node = *TheGraph->nodes[index];
            auto [w, h] = SizeInputs(node);
            EXPECT_EQ(node.inputInt(w), Scaled(size.first, scale)) << "node " << index << " scale " << scale;
            EXPECT_EQ(node.inputInt(h), Scaled(size.second, scale)) << "node " << index << " scale " << scale;
            RenderTarget* target = dynamic_cast<TargetHolder&>(node).target;
            if (!target) continue;  // a node the frame did not reach (a card not shown)
            ++made;
            EXPECT_EQ(target->width, Scaled(size.first, scale)) << "node " << index << " scale " << scale;
            EXPECT_EQ(target->height, Scaled(size.second, scale)) << "node " << index << " scale " << scale;
        }
        EXPECT_GE(made, 10) << "scale " << scale;
        DestroyGraph();
    }
    while (glGetError() != GL_NO_ERROR) {
    }
}
