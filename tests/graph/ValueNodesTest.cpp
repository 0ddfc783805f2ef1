/*
 * Exercises the value nodes one at a time, outside any graph: each test creates a node through the
 * node factory, gives it constant inputs as raw words, calls evaluate directly and reads the
 * output words back. Input and output counts are set by hand, so a case can give a node more
 * outputs than inputs or fewer groups than data. Clock-driven nodes read the test clock through
 * the audio clock source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/AudioClock.h"
#include "base/Runtime.h"
#include "graph/NodeFactory.h"
#include "render/NodeTypes.h"
#include "render/ValueNodes.h"

namespace {

// A node of one type with constant inputs, evaluated by hand.
template <typename T>
struct Made {
    // Registration runs before each CreateNode call; the counts are written afterwards, since
    // CreateNode is given only the type.
    explicit Made(int32_t type, int32_t inputs, int32_t outputs) {
        RegisterNodeTypes();
        node = static_cast<T*>(CreateNode(type));
        node->inputCount = inputs;
        node->outputCount = outputs;
    }
    ~Made() { DestroyZeroed(node); }
    // Each input is a constant: source kind, the value as a word and its type tag, so outputs can
    // be compared bit for bit.
    void floatInput(int32_t k, float value) { node->inputs[k] = {ConstantSource, FloatToWord(value), Float}; }
    void intInput(int32_t k, int32_t value) { node->inputs[k] = {ConstantSource, IntToWord(value), Int}; }
    float outputFloat(int32_t k) const { return WordToFloat(node->outputs[k].value); }
    int32_t outputInt(int32_t k) const { return WordToInt(node->outputs[k].value); }

    T* node;
};

uint32_t clockValue = 0;
uint32_t TestClock() { return clockValue; }

}  // namespace

TEST(ValueNodes, ValueNodeCopiesWords) {
    Made<ValueNode> value(ValueNodeType, 3, 2);
    value.floatInput(0, -0.0f);
    value.intInput(1, 7);
    value.intInput(2, 9);
    value.node->evaluate();
    // Words are copied untouched: negative zero keeps its sign bit, which a float comparison with
    // 0 would not notice.
    EXPECT_EQ(value.node->outputs[0].value, 0x80000000u);
    EXPECT_EQ(value.outputInt(1), 7);
    // Only two outputs are declared, so the third input is not copied and output 2 keeps its zero.
    EXPECT_EQ(value.node->outputs[2].value, 0u);
}

// Halves go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2); values beyond the int range
// saturate to its ends, and NaN gives 0.
TEST(ValueNodes, RoundNodeRoundsHalvesToEven) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in;
        int32_t out;
    } cases[] = {{2.5f, 2},  {3.5f, 4},  {-0.5f, 0},     {-2.5f, -2},   {7.49f, 7},
                 {6.6f, 7},  {1e10f, INT32_MAX}, {-1e10f, INT32_MIN}, {nan, 0}};
    Made<RoundNode> round(RoundNodeType, 1, 1);
    for (const Case& c : cases) {
        round.floatInput(0, c.in);
        round.node->evaluate();
        EXPECT_EQ(round.outputInt(0), c.out) << c.in;
    }
}

TEST(ValueNodes, SwitchNodePassesTheSelectedGroup) {
    struct Case {
        int32_t groups;
        int32_t inputs;
        int32_t selector;
        int32_t firstInput;  // -1: outputs untouched
    } cases[] = {
        {2, 4, 3, 3},   // size 1, selector 3 is group 1
        {2, 6, 0, 2},   // size 2
        {2, 6, 1, 4},
        {0, 4, 1, 2},   // fewer than one group counts as one holding all
        {8, 4, 1, -1},  // more groups than inputs: size 0
        {2, 4, -1, -1}, // a negative selector selects nothing
    };
    // Input 0 holds the group count and input 1 the selector; the data inputs from 2 on split into
    // groups of (inputs - 2) / groups, so with 6 inputs and 2 groups each holds 2 and selector 1
    // starts at input 4.
    for (const Case& c : cases) {
        Made<SwitchNode> choose(SwitchNodeType, c.inputs, 2);
        choose.intInput(0, c.groups);
        choose.intInput(1, c.selector);
        for (int32_t k = 2; k < c.inputs; ++k) choose.intInput(k, 100 + k);
        // Preset so a case that writes nothing reads 55 rather than 0.
        choose.node->outputs[0].value = 55;
        choose.node->evaluate();
        int32_t expected = c.firstInput < 0 ? 55 : 100 + c.firstInput;
        EXPECT_EQ(choose.outputInt(0), expected) << c.groups << " groups, selector " << c.selector;
    }
}

TEST(ValueNodes, DelayNodeOutputsThePreviousInputsAndStaysDirty) {
    Made<DelayNode> delay(DelayNodeType, 2, 3);
    delay.floatInput(0, 1.0f);
    delay.floatInput(1, 2.0f);
    delay.node->dirty = 0;
    delay.node->evaluate();
    EXPECT_EQ(delay.outputFloat(0), 1.0f);
    EXPECT_EQ(delay.outputFloat(1), 2.0f);
    EXPECT_EQ(delay.node->dirty, 1);
    // The first evaluation passed the inputs straight through; from then on each call outputs the
    // inputs of the call before, so this 3 shows only one evaluation later.
    delay.floatInput(0, 3.0f);
    delay.node->evaluate();
    EXPECT_EQ(delay.outputFloat(0), 1.0f);
    delay.node->evaluate();
    EXPECT_EQ(delay.outputFloat(0), 3.0f);
    // An output without an input to delay keeps its value.
    EXPECT_EQ(delay.node->outputs[2].value, 0u);
}

TEST(ValueNodes, CameraNodeBuildsAnOrthonormalFrame) {
    struct Case {
        float direction[3];
        float up[3];
        float expectedDirection[3];
        float expectedUp[3];
    } cases[] = {
        {{0, 1, 0}, {0, 2, 0}, {0, 1, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -3}, {0, 1, 1}, {0, 0, -1}, {0, 1, 0}},
    };
    // Inputs 0-2 and 9 pass through; direction (3-5) is normalised, a zero one falling back to +x,
    // and up (6-8) loses its part along the direction, one parallel to it becoming +x.
    for (const Case& c : cases) {
        Made<CameraNode> camera(CameraNodeType, 10, 10);
        for (int32_t k = 0; k < 3; ++k) {
            camera.floatInput(k, 10.0f + k);
            camera.floatInput(3 + k, c.direction[k]);
            camera.floatInput(6 + k, c.up[k]);
        }
        camera.floatInput(9, 60.0f);
        camera.node->evaluate();
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(camera.outputFloat(k), 10.0f + k);
            EXPECT_FLOAT_EQ(camera.outputFloat(3 + k), c.expectedDirection[k]) << k;
            EXPECT_FLOAT_EQ(camera.outputFloat(6 + k), c.expectedUp[k]) << k;
        }
        EXPECT_EQ(camera.outputFloat(9), 60.0f);
    }
}

TEST(ValueNodes, TimeNodeTurnsTheClockIntoBeats) {
    struct Case {
        uint32_t samples;
        float beats;
    } cases[] = {{0, 0.0f}, {25200, 1.0f}, {3603600, 143.0f}, {12600, 0.5f}};
    Made<TimeNode> time(TimeNodeType, 0, 1);
    SetClockSource(TestClock);
    for (const Case& c : cases) {
        clockValue = c.samples;
        time.node->evaluate();
        EXPECT_EQ(time.outputFloat(0), c.beats) << c.samples;
    }
    // Past 2^24 samples the count rounds to a float before the division.
    clockValue = 16777217;
    time.node->evaluate();
    EXPECT_EQ(time.outputFloat(0), static_cast<float>(16777216.0 / 25200.0));
    SetClockSource(nullptr);
}
