#include "render/ValueNodes.h"

#include <cmath>
#include <cstdint>

#include "audio/AudioClock.h"
#include "base/BeatTime.h"
#include "base/VectorMath.h"
#include "graph/SwitchGroups.h"

namespace {

Vec3 InputVec3(Node& node, int32_t first) {
    return {node.inputFloat(first), node.inputFloat(first + 1), node.inputFloat(first + 2)};
}

void SetOutputVec3(Node& node, int32_t first, Vec3 v) {
    node.setOutputFloat(first, v.x);
    node.setOutputFloat(first + 1, v.y);
    node.setOutputFloat(first + 2, v.z);
}

}  // namespace

void ValueNode::evaluate() {
    for (int32_t k = 0; k < outputCount; ++k) outputs[k].value = input(k);
}

void RoundNode::evaluate() {
    // The default rounding mode rounds halves to the even neighbour. Values
    // beyond the integer range saturate and NaN gives 0, as a cast of those
    // would be undefined.
    double rounded = std::nearbyint(static_cast<double>(inputFloat(0)));
    int32_t result = 0;
    if (rounded >= 2147483647.0) {
        result = INT32_MAX;
    } else if (rounded <= -2147483648.0) {
        result = INT32_MIN;
    } else if (rounded == rounded) {
        result = static_cast<int32_t>(rounded);
    }
    setOutputInt(0, result);
}

void SwitchNode::evaluate() {
    SwitchGroups groups = ReadSwitchGroups(*this);
    // A negative selector selects no group (and the evaluator visits none).
    if (groups.size < 1 || groups.selected < 0) return;
    for (int32_t k = 0; k < groups.size; ++k) {
        outputs[k].value = input(2 + k + groups.size * groups.selected);
    }
}

void DelayNode::evaluate() {
    while (history.count < inputCount) history.push(input(history.count));
    // Outputs beyond the inputs have no history to show and keep their value.
    for (int32_t k = 0; k < outputCount && k < history.count; ++k) outputs[k].value = history[k];
    for (int32_t k = 0; k < inputCount; ++k) history[k] = input(k);
    dirty = 1;
}

void CameraNode::evaluate() {
    Vec3 position = InputVec3(*this, 0);
    Vec3 direction = Normalize(InputVec3(*this, 3));
    Vec3 up = InputVec3(*this, 6);
    up = Normalize(up - direction * Dot(direction, up));
    SetOutputVec3(*this, 0, position);
    SetOutputVec3(*this, 3, direction);
    SetOutputVec3(*this, 6, up);
    outputs[9].value = input(9);
}

void TimeNode::evaluate() {
    setOutputFloat(0, BeatTimeFromClock(ReadAudioClock()));
}
