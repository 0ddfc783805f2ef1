#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/ValueNodes.h"
#include "tests/graph/GraphFixture.h"

using Log = std::vector<std::string>;

class EvaluatorTest : public GraphFixture {
protected:
    // Runs the first frame, which only touches the output node, so that the
    // next frame is the one where everything evaluates.
    void skipFirstFrame() { frames(1); }
};

TEST_F(EvaluatorTest, FirstFrameRecomputesOnlyTheOutputNodeSecondFrameEverything) {
    int32_t source = addRecorder("source", 1, 1);
    int32_t unused = addRecorder("unused", 1, 1);
    int32_t output = addRecorder("output", 1, 1);
    connect(output, 0, source, 0, Float);
    OutputNode = output;
    frames(1);
    EXPECT_EQ(log, (Log{"output"}));
    EXPECT_EQ(FrameNumber, 1);
    log.clear();
    frames(1);
    // Every node still dirty, in index order; the output node was cleared in
    // the first frame and its input did not change.
    EXPECT_EQ(log, (Log{"source", "unused"}));
    log.clear();
    frames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(recorder(unused).evaluations, 1);
}

TEST_F(EvaluatorTest, NodeWithoutInputsRecomputesAtEveryVisit) {
    int32_t clock = addRecorder("clock", 0, 1);
    int32_t output = addRecorder("output", 1, 1);
    connect(output, 0, clock, 0, Float);
    OutputNode = output;
    frames(4);
    EXPECT_EQ(recorder(clock).evaluations, 3);
}

TEST_F(EvaluatorTest, FloatChangeTestsCompareAsFloats) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float before;
        float after;
        bool recomputes;
    } cases[] = {
        {"equal", 2.5f, 2.5f, false},
        {"zero to minus zero", 0.0f, -0.0f, false},
        {"changed", 1.0f, 2.0f, true},
        {"nan stays a change", nan, nan, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        int32_t source = addRecorder("source", 0, 1);
        int32_t output = addRecorder("output", 1, 1);
        connect(output, 0, source, 0, Float);
        OutputNode = output;
        recorder(source).nextOutput = FloatToWord(c.before);
        frames(3);  // the output has now seen `before`
        int32_t before = recorder(output).evaluations;
        recorder(source).nextOutput = FloatToWord(c.after);
        frames(2);  // a plain value change is seen one visit later
        EXPECT_EQ(recorder(output).evaluations > before, c.recomputes);
    }
}

TEST_F(EvaluatorTest, IntWordsCompareAsWordsSoMinusZeroBitsAreAChange) {
    int32_t source = addRecorder("source", 0, 1, Int);
    int32_t output = addRecorder("output", 1, 1, Int);
    connect(output, 0, source, 0, Int);
    OutputNode = output;
    frames(3);
    int32_t before = recorder(output).evaluations;
    recorder(source).nextOutput = 0x80000000u;
    frames(2);
    EXPECT_GT(recorder(output).evaluations, before);
}

TEST_F(EvaluatorTest, ResourceConsumerSeesARecomputationInTheSameVisit) {
    int32_t clock = addRecorder("clock", 0, 1);
    int32_t plain = addRecorder("plain", 1, 1);
    int32_t resource = addRecorder("resource", 1, 1, Texture);
    int32_t output = addRecorder("output", 2, 1);
    connect(plain, 0, clock, 0, Float);
    connect(resource, 0, clock, 0, Float);
    connect(output, 0, plain, 0, Float);
    connect(output, 1, resource, 0, Texture);
    OutputNode = output;
    frames(2);
    log.clear();
    // The resource's word never changes, yet a texture source that
    // recomputed in this frame counts as a change downstream; the plain
    // source did not recompute, so only the resource pulls the output.
    node(resource).dirty = 1;
    frames(1);
    EXPECT_EQ(log, (Log{"clock", "resource", "output"}));
    EXPECT_EQ(recorder(plain).evaluations, 1);
}

TEST_F(EvaluatorTest, SwitchPullsInOnlyTheSelectedGroup) {
    int32_t selector = addNode(CreateZeroed<ValueNode>(), 1, 1);
    setConstant(selector, 0, 1, Int);
    node(selector).outputs[0].kind = Int;
    // Sources without inputs recompute whenever they are visited, so the log
    // shows exactly which ones the switch pulled in.
    int32_t a = addRecorder("a", 0, 1, Texture);
    int32_t b = addRecorder("b", 0, 1, Texture);
    int32_t c = addRecorder("c", 0, 1, Texture);
    recorder(a).nextOutput = 11;
    recorder(b).nextOutput = 22;
    recorder(c).nextOutput = 33;
    for (int32_t n : {a, b, c}) node(n).dirty = 0;
    int32_t choose = addNode(CreateZeroed<SwitchNode>(), 5, 1);
    setConstant(choose, 0, 3, Int);
    connect(choose, 1, selector, 0, Int);
    connect(choose, 2, a, 0, Texture);
    connect(choose, 3, b, 0, Texture);
    connect(choose, 4, c, 0, Texture);
    node(choose).outputs[0].kind = Texture;
    OutputNode = choose;
    frames(2);
    EXPECT_EQ(log, (Log{"b"}));
    EXPECT_EQ(node(choose).outputs[0].value, 22u);
    log.clear();
    node(selector).inputs[0].value = 5;  // 5 modulo 3 groups: group 2
    frames(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a"), 0);
    EXPECT_EQ(log.back(), "c");
    EXPECT_EQ(node(choose).outputs[0].value, 33u);
}

TEST_F(EvaluatorTest, SwitchGroupCountBelowOneMeansOneGroup) {
    int32_t a = addRecorder("a", 0, 1, Texture);
    int32_t b = addRecorder("b", 0, 1, Texture);
    int32_t choose = addNode(CreateZeroed<SwitchNode>(), 4, 2);
    setConstant(choose, 0, WordToInt(-3), Int);
    setConstant(choose, 1, 0, Int);
    connect(choose, 2, a, 0, Texture);
    connect(choose, 3, b, 0, Texture);
    OutputNode = choose;
    frames(2);
    EXPECT_EQ(log, (Log{"a", "b"}));
}

// A negative selector selects no group (it is not wrapped to a positive one),
// and more groups than inputs leave every group empty: the switch pulls in
// none of its sources and keeps its output.
TEST_F(EvaluatorTest, SwitchWithoutASelectedGroupPullsInNothing) {
    struct Case {
        int32_t groups;
        int32_t selector;
    } cases[] = {{2, -1}, {2, -3}, {8, 1}, {8, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.groups) + " groups, selector " + std::to_string(c.selector));
        TearDown();
        SetUp();
        log.clear();
        int32_t a = addRecorder("a", 0, 1, Texture);
        int32_t b = addRecorder("b", 0, 1, Texture);
        recorder(a).nextOutput = 11;
        recorder(b).nextOutput = 22;
        for (int32_t n : {a, b}) node(n).dirty = 0;
        int32_t choose = addNode(CreateZeroed<SwitchNode>(), 4, 1);
        setConstant(choose, 0, IntToWord(c.groups), Int);
        setConstant(choose, 1, IntToWord(c.selector), Int);
        connect(choose, 2, a, 0, Texture);
        connect(choose, 3, b, 0, Texture);
        node(choose).outputs[0].kind = Texture;
        node(choose).outputs[0].value = 55;
        OutputNode = choose;
        frames(3);
        EXPECT_EQ(log, Log{});
        EXPECT_EQ(node(choose).outputs[0].value, 55u);
    }
}

TEST_F(EvaluatorTest, ChainOnOneFramebufferRecomputesUpstreamFirstInOrder) {
    int32_t target = addRecorder("target", 1, 1, Framebuffer);
    recorder(target).nextOutput = 7;
    int32_t clear = addRecorder("clear", 2, 1, Float);
    int32_t draw = addRecorder("draw", 2, 1, Float);
    int32_t last = addRecorder("last", 2, 1, Float);
    int32_t chain[] = {clear, draw, last};
    int32_t previous = target;
    for (int32_t n : chain) {
        node(n).outputs[0].kind = Framebuffer;
        connect(n, 1, previous, 0, Framebuffer);
        passThrough(n, 0, 1);
        previous = n;
    }
    OutputNode = last;
    frames(3);
    EXPECT_EQ(node(last).outputs[0].value, 7u);
    log.clear();
    // A parameter of the last draw changes: the whole chain redraws in
    // order, within this one frame.
    node(last).inputs[0].value = FloatToWord(1.0f);
    frames(1);
    EXPECT_EQ(log, (Log{"target", "clear", "draw", "last"}));
    log.clear();
    frames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(EvaluatorTest, OutputNodeIsEnteredAgainAfterTheDirtyPass) {
    int32_t clock = addRecorder("clock", 0, 1);
    int32_t output = addRecorder("output", 1, 1);
    connect(output, 0, clock, 0, Float);
    int32_t delayed = addRecorder("delayed", 1, 1);
    recorder(delayed).keepDirty = true;
    connect(delayed, 0, output, 0, Float);
    OutputNode = output;
    frames(2);
    log.clear();
    recorder(clock).nextOutput = FloatToWord(3.0f);
    frames(1);
    // The dirty pass reaches the output node through `delayed`; its change
    // test runs before the clock recomputes, so only the final step's second
    // visit sees the new value, within the same frame.
    EXPECT_EQ(log, (Log{"clock", "delayed", "output"}));
}

TEST_F(EvaluatorTest, OutOfRangeOutputNodeBecomesMinusOne) {
    addRecorder("only", 0, 1);
    OutputNode = 5;
    frames(1);
    EXPECT_EQ(OutputNode, -1);
}

TEST_F(EvaluatorTest, NullEntriesAreSkipped) {
    TheGraph->nodes.push(nullptr);
    int32_t output = addRecorder("output", 1, 1);
    connect(output, 0, 0, 0, Float);
    OutputNode = output;
    frames(3);
    EXPECT_EQ(WordToFloat(FetchInput(node(output), 0)), 0.0f);
    EXPECT_GE(recorder(output).evaluations, 1);
}

TEST_F(EvaluatorTest, CyclesSettleAndSelfFeedbackReadsThePreviousResult) {
    int32_t a = addRecorder("a", 1, 1, Texture);
    int32_t b = addRecorder("b", 1, 1, Texture);
    connect(a, 0, b, 0, Texture);
    connect(b, 0, a, 0, Texture);
    int32_t self = addRecorder("self", 2, 1, Texture);
    connect(self, 0, a, 0, Texture);
    connect(self, 1, self, 0, Texture);
    recorder(a).nextOutput = 5;
    recorder(self).nextOutput = 9;
    OutputNode = self;
    frames(4);
    int32_t settledA = recorder(a).evaluations;
    int32_t settledB = recorder(b).evaluations;
    frames(3);
    EXPECT_EQ(recorder(a).evaluations, settledA);
    EXPECT_EQ(recorder(b).evaluations, settledB);
    EXPECT_EQ(WordToInt(FetchInput(node(b), 0)), 5);
    EXPECT_EQ(WordToInt(FetchInput(node(self), 1)), 9);
    for (int32_t n : {a, b, self}) EXPECT_EQ(node(n).visiting, 0);
}

TEST_F(EvaluatorTest, PassThroughOutputsRefreshAtEveryVisit) {
    int32_t output = addRecorder("output", 2, 2, Int);
    passThrough(output, 1, 0);
    OutputNode = output;
    setConstant(output, 0, 41, Int);
    frames(1);
    EXPECT_EQ(node(output).outputs[1].value, 41u);
    setConstant(output, 0, 42, Int);
    node(output).lastInputs[0] = 42;  // no change seen: no recomputation
    int32_t before = recorder(output).evaluations;
    frames(1);
    EXPECT_EQ(recorder(output).evaluations, before);
    EXPECT_EQ(node(output).outputs[1].value, 42u);
}
