#include "tools/common/ForwardCurves.h"

#include <cmath>

#include "base/BeatTime.h"
#include "graph/CurveNode.h"
#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "render/ValueNodes.h"

namespace {

// The clock of a frame of the forward play, as the frame schedule rounds it.
uint32_t ClockAt(double samples) { return static_cast<uint32_t>(std::llround(samples)); }

// Runs the curve's own evaluation with `time` in place of its time input.
void EvaluateCurveAt(CurveNode& curve, float time) {
    InputSlot& slot = curve.inputs[0];
    const InputSlot kept = slot;
    slot.source = ConstantSource;
    slot.value = FloatToWord(time);
    curve.evaluate();
    slot = kept;
}

}  // namespace

void PlayCurvesForward(uint32_t clock, double framePeriod) {
    if (!TheGraph || !(framePeriod > 0.0)) return;
    const auto frames = static_cast<int64_t>(std::floor(clock / framePeriod));
    for (int32_t index = 0; index < TheGraph->nodes.count; ++index) {
        auto* curve = dynamic_cast<CurveNode*>(TheGraph->nodes[index]);
        if (!curve || curve->inputCount < 1) continue;
        const int32_t source = curve->inputs[0].source;
        // A curve driven by anything but the music clock has no forward play to follow.
        if (source < 0 || !dynamic_cast<TimeNode*>(TheGraph->nodes[source])) continue;
        for (int64_t k = frames; k >= 1; --k) EvaluateCurveAt(*curve, BeatTimeFromClock(ClockAt(clock - static_cast<double>(k) * framePeriod)));
    }
}
