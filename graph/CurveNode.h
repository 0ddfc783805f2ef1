#pragma once
#include <cstdint>

#include "graph/Node.h"

enum CurveInterpolation : int32_t {
    Step = 0,
    Linear = 1,
    CatmullRom = 2,
    CosineBlend = 3,
    Hermite = 4,
};

enum CurveBlend : int32_t {
    Replace = 0,
    Add = 1,
    Multiply = 2,
};

struct CurveKey {
    // Relative to the segment's start; may be negative.
    float time = 0.0f;
    // Tangent choice, read only by Hermite.
    int8_t flags = 0;
    GrowArray<float> values;
};

struct CurveTrack {
    // First output slot written; the track writes `components` slots.
    int32_t output = 0;
    int32_t components = 0;
    // Ascending in time.
    GrowArray<CurveKey> keys;
};

struct CurveSegment {
    float start = 0.0f;
    float duration = 0.0f;
    int32_t interpolation = 0;
    int32_t blend = 0;
    GrowArray<CurveTrack> tracks;
};

// Samples key-frame curves at the time on input 0, wrapped by the period on
// input 1 when it is positive. Recomputes every frame.
class CurveNode : public Node {
public:
    void evaluate() override;

    GrowArray<CurveSegment> segments;
};

// Samples one track (at least one key) at segment time x into result, which
// receives `components` floats.
void SampleCurveTrack(const CurveTrack& track, int32_t interpolation, float x, float* result);
