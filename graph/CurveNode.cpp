/*
 * Samples a curve node's keyframed tracks at a time and writes the results into its outputs.
 * evaluate wraps the input time by an optional period, keeps the segments whose half-open span
 * holds it, and samples each of their tracks through SampleCurveTrack. SampleCurveTrack takes a
 * four-key window from FindKeys, drops to step or linear when too few of those keys are real, then
 * runs the segment's interpolation for each component. The segment's blend mode decides whether a
 * sample replaces, adds to or multiplies what the output already holds.
 */
#include "graph/CurveNode.h"

#include <cmath>

namespace {

// The four keys around x, with missing neighbours replaced by the nearest
// key at a time one unit further out.
struct KeyWindow {
    // Indices into the track's keys; a t may be a made-up time one unit beyond a real key.
    // realKeys counts the real keys, from 1 to 4.
    int32_t i0, i1, i2, i3;
    float t0, t1, t2, t3;
    int32_t realKeys;
};

// The key before key `later` (time laterTime), or key 0 one unit earlier when
// there is none; 1 when the key found is a real neighbour.
int32_t PreviousKey(const GrowArray<CurveKey>& keys, int32_t later, float laterTime,
                    int32_t& index, float& time) {
    index = later - 1;
    if (index < 0) {
        index = 0;
        time = laterTime - 1.0f;
        return 0;
    }
    time = keys[index].time;
    return 1;
}

// Needs at least one key. p is the first key strictly later than x, or the last key. For example,
// keys at 0, 1, 2 and x = 1.5 give i0..i3 = 0, 1, 2, 2 with t3 = 3, and realKeys 3. A single key
// yields realKeys 1, with times spaced one unit apart.
KeyWindow FindKeys(const CurveTrack& track, float x) {
    const GrowArray<CurveKey>& keys = track.keys;
    int32_t n = keys.count;
    int32_t p = n - 1;
    for (int32_t i = 0; i < n; ++i) {
        if (keys[i].time > x) {
            p = i;
            break;
        }
    }
    KeyWindow w;
    w.realKeys = 1;
    w.i2 = p;
    w.t2 = keys[w.i2].time;
    w.realKeys += PreviousKey(keys, w.i2, w.t2, w.i1, w.t1);
    w.realKeys += PreviousKey(keys, w.i1, w.t1, w.i0, w.t0);
    w.i3 = w.i2 + 1;
    if (w.i3 > n - 1) {
        w.i3 = n - 1;
        w.t3 = w.t2 + 1.0f;
    } else {
        w.t3 = keys[w.i3].time;
        ++w.realKeys;
    }
    return w;
}

// Only NaN compares unequal to itself.
float NotNumberAsZero(float v) { return v == v ? v : 0.0f; }

// Cubic in s through y1 at s = 0; any NaN coefficient is zeroed so that it cannot spread into the
// result.
float CatmullRomValue(float y0, float y1, float y2, float y3, float s) {
    float a1 = 0.5f * y2 - 0.5f * y0;
    float a2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
    float a3 = 1.5f * y1 - 0.5f * y0 - 1.5f * y2 + 0.5f * y3;
    y1 = NotNumberAsZero(y1);
    a1 = NotNumberAsZero(a1);
    a2 = NotNumberAsZero(a2);
    a3 = NotNumberAsZero(a3);
    return y1 + a1 * s + a2 * s * s + a3 * s * s * s;
}

float CosineBlendValue(const KeyWindow& w, float y0, float y1, float y2, float y3, float x, float s) {
    const float pi = 3.1415927f;
    float weight = (1.0f - std::cos(pi * s)) / 2.0f;
    float sp = (x - w.t0) / (w.t1 - w.t0);
    float sn = (x - w.t2) / (w.t3 - w.t2);
    float previousLine = (1.0f - sp) * y0 + sp * y1;
    float currentLine = (1.0f - s) * y1 + s * y2;
    float nextLine = (1.0f - sn) * y2 + sn * y3;
    return 0.5f * (currentLine + (1.0f - weight) * previousLine + weight * nextLine);
}

// a, c and b are the slopes of the previous, current and next spans. The flags pick the tangents,
// and the cubic correction is added only for a left flag with bit 2 or a right flag with bit 1;
// otherwise the result stays the straight line.
float HermiteValue(const KeyWindow& w, int8_t leftFlags, int8_t rightFlags, float y0, float y1,
                   float y2, float y3, float s) {
    float h = w.t2 - w.t1;
    float c = (y2 - y1) / h;
    float a = (y1 - y0) / (w.t1 - w.t0);
    float b = (y3 - y2) / (w.t3 - w.t2);
    float left = leftFlags == 1 ? c : leftFlags == 2 ? a : (a + c) / 2.0f;
    float right = rightFlags == 1 ? b : rightFlags == 2 ? c : (c + b) / 2.0f;
    float result = (1.0f - s) * y1 + s * y2;
    if (leftFlags & 2) result += (s * s * s - 2.0f * s * s + s) * h * (left - c);
    if (rightFlags & 1) result += (s * s * s - s * s) * h * (right - c);
    return result;
}

}  // namespace

void SampleCurveTrack(const CurveTrack& track, int32_t interpolation, float x, float* result) {
    KeyWindow w = FindKeys(track, x);
    // A lone key forces Step. Two real keys downgrade any smoother mode to Linear.
    if (w.realKeys == 1) {
        interpolation = Step;
    } else if (w.realKeys == 2 && interpolation >= Linear) {
        interpolation = Linear;
        // Before the first key the line through the first two keys extends
        // backwards.
        if (w.i3 != w.i2) {
            // i3 != i2 only when x lies before the first key, so the window is moved onto keys 0
            // and 1.
            w.i1 = 0;
            w.t1 = track.keys[0].time;
            w.i2 = 1;
            w.t2 = track.keys[1].time;
        }
    }
    const CurveKey& k0 = track.keys[w.i0];
    const CurveKey& k1 = track.keys[w.i1];
    const CurveKey& k2 = track.keys[w.i2];
    const CurveKey& k3 = track.keys[w.i3];
    // With a single key, t2 - t1 is the made-up 1. Past the last key s exceeds 1, so Linear
    // extrapolates there.
    float s = (x - w.t1) / (w.t2 - w.t1);
    for (int32_t j = 0; j < track.components; ++j) {
        float y0 = k0.values[j], y1 = k1.values[j], y2 = k2.values[j], y3 = k3.values[j];
        switch (interpolation) {
            case Step: result[j] = w.t2 <= x ? y2 : y1; break;
            case Linear: result[j] = (1.0f - s) * y1 + s * y2; break;
            case CatmullRom: result[j] = CatmullRomValue(y0, y1, y2, y3, s); break;
            case CosineBlend: result[j] = CosineBlendValue(w, y0, y1, y2, y3, x, s); break;
            case Hermite: result[j] = HermiteValue(w, k1.flags, k2.flags, y0, y1, y2, y3, s); break;
            // An unknown interpolation writes 0.
            default: result[j] = 0.0f; break;
        }
    }
}

void CurveNode::evaluate() {
    // dirty is set on every evaluation.
    dirty = 1;
    float t = inputFloat(0);
    float period = inputFloat(1);
    if (period > 0.0f) {
        // This wraps t into [0, period), negative times included. For example, t = 7 and period 3
        // give 1; t = -1 gives 2. A period of 0 or less leaves t as it is.
        float q = t / period;
        t = (q - std::floor(q)) * period;
    }
    float sample[SlotCapacity];
    for (int32_t s = 0; s < segments.count; ++s) {
        const CurveSegment& segment = segments[s];
        // Overlapping segments apply in order, so Add and Multiply combine with what earlier
        // segments wrote.
        if (!(segment.start <= t && t < segment.start + segment.duration)) continue;
        for (int32_t r = 0; r < segment.tracks.count; ++r) {
            const CurveTrack& track = segment.tracks[r];
            // Tracks without keys are skipped because FindKeys needs at least one.
            if (track.keys.count < 1) continue;
            SampleCurveTrack(track, segment.interpolation, t - segment.start, sample);
            for (int32_t j = 0; j < track.components; ++j) {
                SlotWord& word = outputs[track.output + j].value;
                switch (segment.blend) {
                    // Add and Multiply read the output's current word, which may still hold an
                    // earlier segment's or an earlier evaluation's value; an unknown blend leaves
                    // the output untouched.
                    case Replace: word = FloatToWord(sample[j]); break;
                    case Add: word = FloatToWord(WordToFloat(word) + sample[j]); break;
                    case Multiply: word = FloatToWord(WordToFloat(word) * sample[j]); break;
                    default: break;
                }
            }
        }
    }
}
