// The values a frame reads from earlier frames, on the real show drawn small:
// curve outputs held outside their segments, and the previous camera of
// draft play.
#include "audio/AudioClock.h"
#include "base/DisplaySize.h"
#include "graph/CurveNode.h"
#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "render/ValueNodes.h"
#include "tests/support/GlTestContext.h"
#include "tools/common/ForwardCurves.h"
#include "tools/common/ShowBuild.h"
#include "tools/studio/DraftCamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t SamplesPerBeat = 25200;
constexpr uint32_t FramePeriod = 735;  // 1/60 s
uint32_t clockNow = 0;
uint32_t ReadClock() { return clockNow; }

template <typename T>
int32_t IndexOf() {
    for (int32_t i = 0; i < TheGraph->nodes.count; ++i)
        if (dynamic_cast<T*>(TheGraph->nodes[i])) return i;
    return -1;
}

std::vector<float> Outputs(int32_t index) {
    const Node& node = *TheGraph->nodes[index];
    std::vector<float> values;
    for (int32_t k = 0; k < node.outputCount; ++k) values.push_back(WordToFloat(node.outputs[k].value));
    return values;
}

// Evaluates one node and what it reads at `clock`, as a frame of its own.
void EvaluateAt(int32_t index, uint32_t clock) {
    clockNow = clock;
    EvaluateNode(index);
    ++FrameNumber;
}

class HeldValues : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RequireGlContext()) GTEST_SKIP() << "no GL context";
        DisplayWidth = RenderWidth = 64;
        DisplayHeight = RenderHeight = 48;
        SetClockSource(&ReadClock);
        std::string error;
        show_ = CompileShow(ZELVANE_SOURCE_DIR "/show/show.project", error);
        ASSERT_TRUE(show_) << error;
    }
    void TearDown() override {
        SetClockSource(nullptr);
        DestroyGraph();
    }
    void FreshGraph() {
        ASSERT_TRUE(BuildShowGraph(*show_, 0.125));
        FrameNumber = 1;  // past the first frame, which would only fill the output node
    }
    std::unique_ptr<CompiledShow> show_;
};

}  // namespace

// Segments leave gaps in which the outputs hold their last value. A graph
// started at a beat (the capture tool's, the studio's after a seek, a loop
// jump or an edit) first gets what a play from the start holds there. From
// beat 146 on, the show holds values its fresh graph does not have.
TEST_F(HeldValues, CurveOutputsHoldWhatAForwardPlayLeaves) {
    for (const double beat : {20.0, 84.0, 150.25, 160.75}) {
        const auto clock = static_cast<uint32_t>(beat * SamplesPerBeat);
        FreshGraph();
        const int32_t curve = IndexOf<CurveNode>();
        ASSERT_GE(curve, 0);
        for (uint32_t at = clock % FramePeriod; at <= clock; at += FramePeriod) EvaluateAt(curve, at);
        const std::vector<float> played = Outputs(curve);

        FreshGraph();
        PlayCurvesForward(clock, FramePeriod);
        EvaluateAt(curve, clock);
        EXPECT_EQ(Outputs(curve), played) << "beat " << beat;
    }
}

// In draft play the previous camera is that of 1/60 s before the frame, not
// that of the last frame drawn, seconds earlier.
TEST_F(HeldValues, DraftPlayGivesTheCameraOfOneSixtiethEarlier) {
    const uint32_t frame = 44 * SamplesPerBeat;
    FreshGraph();
    const int32_t camera = IndexOf<CameraNode>(), delay = IndexOf<DelayNode>();
    ASSERT_GE(camera, 0);
    ASSERT_GE(delay, 0);
    EvaluateAt(camera, frame - FramePeriod);
    const std::vector<float> wanted = Outputs(camera);

    FreshGraph();
    EvaluateAt(delay, 40 * SamplesPerBeat);  // the last frame drawn
    EvaluateAt(delay, 42 * SamplesPerBeat);
    clockNow = frame - FramePeriod;
    EvaluateDelayedValues();
    EvaluateAt(delay, frame);
    std::vector<float> previous = Outputs(delay);
    previous.resize(wanted.size());
    EXPECT_EQ(previous, wanted);
}
