/*
 * Samples a curve node's outputs at one time by copying each non-empty track into the player's
 * CurveTrack form, running SampleCurveTrack on it, and folding each sample into the held outputs
 * by the segment's blend. Segments and tracks apply in their stored order, so a later Add or
 * Multiply works on what an earlier one left.
 */
#include "tools/studio/CurveSample.h"

#include <bit>
#include <cmath>

#include "graph/CurveNode.h"

std::vector<float> SampleCurveOutputs(const project::Node& node, float t, std::vector<float> held) {
    held.resize(node.outputs.size(), 0.0f);
    // The period is read only when input 1 is a constant; a connected or absent input, or a period
    // of zero or less, leaves time unwrapped.
    const float period = node.inputs.size() > 1 && node.inputs[1].source == project::ConstantSource
                             ? std::bit_cast<float>(node.inputs[1].value)
                             : 0.0f;
    // Wraps time into [0, period): t = 5 with period 4 gives 1, and t = -1 gives 3.
    if (period > 0.0f) t = (t / period - std::floor(t / period)) * period;
    float sample[project::SlotCapacity];
    for (const project::Segment& segment : node.segments) {
        // Half-open: a segment starting at 2 and lasting 1 covers t = 2 but not t = 3.
        if (!(segment.start <= t && t < segment.start + segment.duration)) continue;
        for (const project::Track& source : segment.tracks) {
            if (source.keys.empty()) continue;
            CurveTrack track;
            track.output = source.output;
            track.components = source.components;
            for (const project::Key& key : source.keys) {
                CurveKey copy;
                copy.time = key.time;
                copy.flags = static_cast<int8_t>(key.flags);
                for (float value : key.values) copy.values.push(value);
                track.keys.push(copy);
            }
            SampleCurveTrack(track, segment.interpolation, t - segment.start, sample);
            for (int32_t j = 0; j < track.components; ++j) {
                const size_t slot = static_cast<size_t>(track.output + j);
                // Components that fall past the node's outputs are dropped.
                if (slot >= held.size()) continue;
                if (segment.blend == Replace) held[slot] = sample[j];
                if (segment.blend == Add) held[slot] += sample[j];
                if (segment.blend == Multiply) held[slot] *= sample[j];
            }
        }
    }
    return held;
}
