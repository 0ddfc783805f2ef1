/*
 * Tests curve sampling at two levels. SampleCurveTrack is checked directly for every
 * interpolation, including behaviour outside the keys and for unknown interpolation codes.
 * CurveNode::evaluate is checked through a fixture whose node reads the time from input 0 and the
 * period from input 1. Its segments, each with a start, a duration, an interpolation and a blend
 * mode, write their tracks' values into output slots. Later segments are applied over earlier
 * ones, and outputs keep their values between evaluations.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "graph/CurveNode.h"
#include "graph/NodeFactory.h"
#include "render/NodeTypes.h"

namespace {

// Brace-friendly description of one key; the values list should hold as many values as the track
// has components.
struct KeySpec {
    float time;
    int8_t flags;
    std::initializer_list<float> values;
};

// output is the first output slot the track writes and components the number of consecutive slots;
// a track on output 1 with 2 components writes slots 1 and 2. Keys are pushed in the order given,
// and every test gives them in ascending time.
CurveTrack MakeTrack(int32_t output, int32_t components, std::initializer_list<KeySpec> keys) {
    CurveTrack track;
    track.output = output;
    track.components = components;
    for (const KeySpec& spec : keys) {
        CurveKey key;
        key.time = spec.time;
        key.flags = spec.flags;
        for (float value : spec.values) key.values.push(value);
        track.keys.push(key);
    }
    return track;
}

// Returns only the first component, so it suits the one-component tracks used with it.
float Sample(const CurveTrack& track, int32_t interpolation, float x) {
    float result[4] = {};
    SampleCurveTrack(track, interpolation, x, result);
    return result[0];
}

// 7 is an interpolation code with no name here. With one or two keys it samples like the others,
// but with three or more it gives 0.
const int32_t AllInterpolations[] = {Step, Linear, CatmullRom, CosineBlend, Hermite, 7};

// A curve node of a few outputs with constant time and period inputs.
class CurveFixture : public ::testing::Test {
protected:
    // Node types are registered before CreateNode. Both inputs start as float constants of 0, and
    // evaluateAt later rewrites their words. Four outputs leave room for tracks that write slots 1
    // to 3.
    void SetUp() override {
        RegisterNodeTypes();
        curve = static_cast<CurveNode*>(CreateNode(CurveNodeType));
        curve->inputCount = 2;
        curve->outputCount = 4;
        curve->inputs[0] = {ConstantSource, FloatToWord(0.0f), Float};
        curve->inputs[1] = {ConstantSource, FloatToWord(0.0f), Float};
    }
    void TearDown() override { DestroyZeroed(curve); }

    // One track per segment; segments are pushed in order, which is the order their blends apply.
    void addSegment(float start, float duration, int32_t interpolation, int32_t blend, const CurveTrack& track) {
        CurveSegment segment;
        segment.start = start;
        segment.duration = duration;
        segment.interpolation = interpolation;
        segment.blend = blend;
        segment.tracks.push(track);
        curve->segments.push(segment);
    }

    // A period of 0 leaves the time unwrapped.
    float evaluateAt(float time, float period = 0.0f) {
        curve->inputs[0].value = FloatToWord(time);
        curve->inputs[1].value = FloatToWord(period);
        curve->evaluate();
        return WordToFloat(curve->outputs[0].value);
    }

    CurveNode* curve = nullptr;
};

}  // namespace

TEST(CurveSampling, OneKeyGivesItsValuesAtEveryTime) {
    CurveTrack track = MakeTrack(0, 2, {{3.0f, 0, {4.0f, -6.0f}}});
    for (int32_t interpolation : AllInterpolations) {
        for (float x : {-10.0f, 3.0f, 3.5f, 100.0f}) {
            float result[2];
            SampleCurveTrack(track, interpolation, x, result);
            EXPECT_EQ(result[0], 4.0f) << interpolation << " at " << x;
            EXPECT_EQ(result[1], -6.0f) << interpolation << " at " << x;
        }
    }
}

// Both keys carry flags 3. The line has slope 2, so it continues past both ends: at -1 it gives 1
// - 2 = -1 and at 3 it gives 5 + 2 = 7.
TEST(CurveSampling, TwoKeysBehaveAsLinearUnderEverySmoothInterpolation) {
    CurveTrack track = MakeTrack(0, 1, {{0.0f, 3, {1.0f}}, {2.0f, 3, {5.0f}}});
    struct Case {
        float x;
        float expected;
    } cases[] = {{0.5f, 2.0f}, {-1.0f, -1.0f}, {3.0f, 7.0f}, {2.0f, 5.0f}, {0.0f, 1.0f}};
    for (int32_t interpolation : {int32_t{Linear}, int32_t{CatmullRom}, int32_t{CosineBlend}, int32_t{Hermite}, 7}) {
        for (const Case& c : cases) {
            EXPECT_FLOAT_EQ(Sample(track, interpolation, c.x), c.expected) << interpolation << " at " << c.x;
        }
    }
}

// At a key's own time Step already gives that key's value; it holds the first value before the
// keys and the last after them.
TEST(CurveSampling, StepHoldsTheLeftKeyAndTheEnds) {
    CurveTrack track = MakeTrack(0, 1, {{0.0f, 0, {1.0f}}, {1.0f, 0, {2.0f}}, {2.0f, 0, {3.0f}}});
    struct Case {
        float x;
        float expected;
    } cases[] = {{-5.0f, 1.0f}, {0.0f, 1.0f}, {0.99f, 1.0f}, {1.0f, 2.0f}, {1.5f, 2.0f}, {2.0f, 3.0f}, {9.0f, 3.0f}};
    for (const Case& c : cases) EXPECT_EQ(Sample(track, Step, c.x), c.expected) << "at " << c.x;
}

TEST(CurveSampling, KeyTimeIsTheLeftKeyOfItsPair) {
    CurveTrack track = MakeTrack(0, 1, {{0.0f, 0, {1.0f}}, {1.0f, 0, {7.0f}}, {2.0f, 0, {3.0f}}, {3.0f, 0, {0.0f}}});
    // At x = 1 the pair is keys 1 and 2 with s = 0, so both give 7.
    EXPECT_EQ(Sample(track, Linear, 1.0f), 7.0f);
    EXPECT_EQ(Sample(track, Step, 1.0f), 7.0f);
    // After the last key the line through the last two keys goes on.
    EXPECT_FLOAT_EQ(Sample(track, Linear, 4.0f), -3.0f);
    // Before the first key the line through the first two keys goes back.
    EXPECT_FLOAT_EQ(Sample(track, Linear, -1.0f), -5.0f);
    EXPECT_FLOAT_EQ(Sample(track, CatmullRom, -1.0f), -5.0f);
    EXPECT_EQ(Sample(track, Step, -1.0f), 1.0f);
}

TEST(CurveSampling, NegativeOrUnknownInterpolationSamplesAsZeroWithThreeKeys) {
    CurveTrack track = MakeTrack(0, 1, {{0.0f, 0, {1.0f}}, {1.0f, 0, {2.0f}}, {2.0f, 0, {3.0f}}});
    // With three keys, codes 9 and -1 both sample as 0, while code 7 with two keys samples as
    // linear.
    EXPECT_EQ(Sample(track, 9, 1.5f), 0.0f);
    EXPECT_EQ(Sample(track, -1, 1.5f), 0.0f);
}

// Keys at 0, 1, 2, 4 with values 0, 2, 3, 1, sampled at 1.5 (s = 0.5):
// CatmullRom a1 = 1.5, a2 = 0.5, a3 = -1 gives 2 + 0.75 + 0.125 - 0.125;
// CosineBlend has w = 0.5, Lp = 3, Lc = 2.5, Ln = 3.5; Hermite has the
// pair slope 1, slope before 2, slope after -1.
TEST(CurveSampling, SmoothInterpolationsMatchHandWorkedValues) {
    struct Case {
        const char* name;
        int32_t interpolation;
        int8_t leftFlags;
        int8_t rightFlags;
        float expected;
    } cases[] = {
        {"CatmullRom", CatmullRom, 0, 0, 2.75f},
        {"CosineBlend", CosineBlend, 0, 0, 2.875f},
        {"Hermite, no tangent bits", Hermite, 0, 0, 2.5f},
        {"Hermite, slope before and after", Hermite, 2, 1, 2.875f},
        {"Hermite, -90 left: mean tangent, right off", Hermite, -90, -90, 2.5625f},
        {"Hermite, both bits, mean tangents", Hermite, 3, 3, 2.6875f},
        {"Hermite, pair slope chosen, bits clear", Hermite, 1, 2, 2.5f},
    };
    for (const Case& c : cases) {
        // Only the flags of keys 1 and 2, the pair around x = 1.5, vary; keys 0 and 4 stay as
        // neighbours.
        CurveTrack track = MakeTrack(0, 1, {{0.0f, 0, {0.0f}}, {1.0f, c.leftFlags, {2.0f}},
                                            {2.0f, c.rightFlags, {3.0f}}, {4.0f, 0, {1.0f}}});
        EXPECT_NEAR(Sample(track, c.interpolation, 1.5f), c.expected, 1e-6f) << c.name;
    }
}

// The same keys after the last one: the missing next key is the last key
// again, one unit later (t3 = 5), and s is not clamped. At x = 5, s = 1.5:
// CatmullRom a1 = -0.5, a2 = -4, a3 = 2.5; CosineBlend w = 0.5, Lp = 6,
// Lc = 0, Ln = 1; Hermite h = 2, pair slope -1, slope before 1, after 0.
// At the last key itself (s = 1) every interpolation gives its value.
TEST(CurveSampling, AfterTheLastKeyEveryInterpolationGoesOn) {
    struct Case {
        const char* name;
        int32_t interpolation;
        int8_t leftFlags;
        int8_t rightFlags;
        float atFive;
    } cases[] = {
        {"Step", Step, 0, 0, 1.0f},
        {"Linear", Linear, 0, 0, 0.0f},
        {"CatmullRom", CatmullRom, 0, 0, 1.6875f},
        {"CosineBlend", CosineBlend, 0, 0, 1.75f},
        {"Hermite, no tangent bits", Hermite, 0, 0, 0.0f},
        {"Hermite, slope before and after", Hermite, 2, 1, 3.75f},
        {"unknown", 7, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        CurveTrack track = MakeTrack(0, 1, {{0.0f, 0, {0.0f}}, {1.0f, 0, {2.0f}},
                                            {2.0f, c.leftFlags, {3.0f}}, {4.0f, c.rightFlags, {1.0f}}});
        EXPECT_NEAR(Sample(track, c.interpolation, 5.0f), c.atFive, 1e-5f) << c.name;
        // Code 7 is skipped at the last key because with four keys it samples as 0 rather than the
        // key's value.
        if (c.interpolation != 7) {
            EXPECT_NEAR(Sample(track, c.interpolation, 4.0f), 1.0f, 1e-6f) << c.name;
        }
    }
}

TEST(CurveSampling, CatmullRomTakesNotANumberAsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Key 0 is only the neighbour before the pair 1 to 2. Without the NaN the same track gives
    // 2.75 at x = 1.5, as in the hand-worked test; here the result is 2.
    CurveTrack track = MakeTrack(0, 1, {{0.0f, 0, {nan}}, {1.0f, 0, {2.0f}}, {2.0f, 0, {3.0f}}, {4.0f, 0, {1.0f}}});
    // a1 and a2 hold the NaN of key 0 and count as 0; a3 as well.
    EXPECT_FLOAT_EQ(Sample(track, CatmullRom, 1.5f), 2.0f);
}

TEST_F(CurveFixture, SegmentIsActiveFromItsStartUpToItsEnd) {
    // Active on [2, 5). Output 0 is preset to -1 so an untouched slot is visible; the segment does
    // not write at time 5.
    addSegment(2.0f, 3.0f, Linear, Replace, MakeTrack(0, 1, {{0.0f, 0, {8.0f}}}));
    curve->outputs[0].value = FloatToWord(-1.0f);
    EXPECT_EQ(evaluateAt(1.99f), -1.0f);
    EXPECT_EQ(evaluateAt(2.0f), 8.0f);
    curve->outputs[0].value = FloatToWord(-1.0f);
    EXPECT_EQ(evaluateAt(5.0f), -1.0f);
    // evaluate leaves dirty at 1 even on a time where no segment is active.
    EXPECT_EQ(curve->dirty, 1);
}

TEST_F(CurveFixture, LaterSegmentsBlendOverEarlierOnes) {
    addSegment(0.0f, 10.0f, Linear, Replace, MakeTrack(0, 1, {{0.0f, 0, {3.0f}}}));
    addSegment(0.0f, 10.0f, Linear, Add, MakeTrack(0, 1, {{0.0f, 0, {2.0f}}}));
    addSegment(0.0f, 10.0f, Linear, Multiply, MakeTrack(0, 1, {{0.0f, 0, {4.0f}}}));
    addSegment(0.0f, 10.0f, Linear, 7, MakeTrack(0, 1, {{0.0f, 0, {100.0f}}}));
    // Replace sets 3, Add makes 5, Multiply makes 20, and blend code 7 leaves 20.
    EXPECT_EQ(evaluateAt(1.0f), 20.0f);
    // Add and Multiply alone build on what the slot held before.
    addSegment(20.0f, 1.0f, Linear, Add, MakeTrack(0, 1, {{0.0f, 0, {1.0f}}}));
    // Only the Add segment is active at 20.5. It adds 1 to the 20 left from the last evaluation,
    // and evaluating again adds 1 more.
    EXPECT_EQ(evaluateAt(20.5f), 21.0f);
    EXPECT_EQ(evaluateAt(20.5f), 22.0f);
}

TEST_F(CurveFixture, TracksWriteConsecutiveOutputsAndSkipKeylessTracks) {
    CurveSegment segment;
    segment.duration = 1.0f;
    segment.interpolation = Linear;
    segment.tracks.push(MakeTrack(1, 2, {{0.0f, 0, {5.0f, 6.0f}}}));
    // A track with no keys writes nothing, so slot 3 keeps the 9 set below.
    segment.tracks.push(MakeTrack(3, 1, {}));
    curve->segments.push(segment);
    curve->outputs[3].value = FloatToWord(9.0f);
    evaluateAt(0.5f);
    EXPECT_EQ(WordToFloat(curve->outputs[1].value), 5.0f);
    EXPECT_EQ(WordToFloat(curve->outputs[2].value), 6.0f);
    EXPECT_EQ(WordToFloat(curve->outputs[3].value), 9.0f);
}

TEST_F(CurveFixture, PositivePeriodWrapsTheTime) {
    // An identity curve shows the time it was sampled at.
    addSegment(-100.0f, 200.0f, Linear, Replace, MakeTrack(0, 1, {{0.0f, 0, {-100.0f}}, {200.0f, 0, {100.0f}}}));
    // With period 4, 9.5 wraps to 1.5 and -1 wraps to 3, inside [0, 4). A period of 0 or a
    // negative one leaves the time as it is.
    EXPECT_FLOAT_EQ(evaluateAt(9.5f, 4.0f), 1.5f);
    EXPECT_FLOAT_EQ(evaluateAt(-1.0f, 4.0f), 3.0f);
    EXPECT_FLOAT_EQ(evaluateAt(-1.0f, 0.0f), -1.0f);
    EXPECT_FLOAT_EQ(evaluateAt(9.5f, -4.0f), 9.5f);
}
