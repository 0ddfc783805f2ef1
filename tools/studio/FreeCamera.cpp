/*
 * Flies a ten-number view (position in 0–2, direction in 3–5, up in 6–8, field of view in 9) and
 * pushes it into the running graph. Take seeds yaw and pitch from a given direction, Look rebuilds
 * the direction from them, and Move and Zoom shift the position and the field of view.
 * OverrideCamera writes the view into the camera node's inputs as constants or puts back the
 * project's connections, and RunningCameraView reads back what the node evaluates. Both locate the
 * node with FindCameraNode and use the project index as the running graph's index.
 */
#include "tools/studio/FreeCamera.h"

#include <algorithm>
#include <cmath>

#include "graph/Evaluator.h"
#include "graph/Graph.h"

namespace {

constexpr int32_t CameraNodeType = 13;
// A 250-pixel drag turns the view by one radian.
constexpr float RadiansPerPixel = 0.004f;

float Length(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

}  // namespace

void FreeCamera::Take(const CameraView& view) {
    view_ = view;
    // A zero direction leaves yaw and pitch as they were, so Look turns on from the last angles;
    // the clamp keeps rounding from pushing asin's argument past ±1.
    const float length = Length(view[3], view[4], view[5]);
    if (length > 0.0f) {
        yaw_ = std::atan2(view[3], view[5]);
        pitch_ = std::asin(std::clamp(view[4] / length, -1.0f, 1.0f));
    }
    active_ = true;
}

void FreeCamera::Look(float dx, float dy) {
    yaw_ -= dx * RadiansPerPixel;
    // ±1.55 rad stays just short of straight up or down, so yaw stays meaningful; the direction
    // written is unit length and the up vector is left as it was.
    pitch_ = std::clamp(pitch_ - dy * RadiansPerPixel, -1.55f, 1.55f);
    view_[3] = std::sin(yaw_) * std::cos(pitch_);
    view_[4] = std::sin(pitch_);
    view_[5] = std::cos(yaw_) * std::cos(pitch_);
}

void FreeCamera::Move(float forward, float right, float up, float seconds) {
    // Normalised so speed does not depend on the stored direction's length; a zero direction
    // cannot move.
    const float dl = Length(view_[3], view_[4], view_[5]);
    if (dl <= 0.0f) return;
    const float d[3] = {view_[3] / dl, view_[4] / dl, view_[5] / dl};
    const float u[3] = {view_[6], view_[7], view_[8]};
    // Right is the direction crossed with up.
    float r[3] = {d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2], d[0] * u[1] - d[1] * u[0]};
    // When the direction is parallel to up, right is zero and sideways movement does nothing; up
    // is used as stored, so its length scales vertical speed.
    const float rl = Length(r[0], r[1], r[2]);
    if (rl > 0.0f)
        for (float& c : r) c /= rl;
    // Speeds are units per second: forward 2 for 0.5 s moves 1 unit along the direction.
    for (int i = 0; i < 3; ++i) view_[i] += (forward * d[i] + right * r[i] + up * u[i]) * seconds;
}

void FreeCamera::Zoom(float degrees) { view_[9] = std::clamp(view_[9] + degrees, 5.0f, 150.0f); }

// Stops at the first camera-type node that has an input and returns it even when `path` stays -1;
// `output` is the first input's value taken as an index.
int32_t FindCameraNode(const project::Project& show, int32_t& path, int32_t& output) {
    path = output = -1;
    for (size_t n = 0; n < show.nodes.size(); ++n) {
        const project::Node& node = show.nodes[n];
        if (node.type != CameraNodeType || node.inputs.empty()) continue;
        if (node.inputs[0].source >= 0 && show.nodes[node.inputs[0].source].type == project::CurveNodeType) {
            path = node.inputs[0].source;
            output = static_cast<int32_t>(node.inputs[0].value);
        }
        return static_cast<int32_t>(n);
    }
    return -1;
}

void OverrideCamera(const project::Project& show, const CameraView* view) {
    int32_t path, output;
    const int32_t camera = FindCameraNode(show, path, output);
    // With no graph, or an empty or missing slot, the running graph is left as it is.
    if (camera < 0 || !TheGraph || camera >= TheGraph->nodes.count || !TheGraph->nodes[camera]) return;
    Node& node = *TheGraph->nodes[camera];
    const project::Node& source = show.nodes[camera];
    // Only inputs both sides have are touched: with a view the first ten become constants holding
    // the float bits, and the rest, or all of them for null, take the project's source and value
    // again.
    for (int32_t k = 0; k < node.inputCount && k < static_cast<int32_t>(source.inputs.size()); ++k) {
        if (view && k < static_cast<int32_t>(view->size())) {
            node.inputs[k].source = ConstantSource;
            node.inputs[k].value = FloatToWord((*view)[k]);
        } else {
            node.inputs[k].source = source.inputs[k].source;
            node.inputs[k].value = source.inputs[k].value;
        }
    }
}

CameraView RunningCameraView(const project::Project& show) {
    CameraView view{};
    int32_t path, output;
    const int32_t camera = FindCameraNode(show, path, output);
    // An all-zero view when there is no camera to read.
    if (camera < 0 || !TheGraph || camera >= TheGraph->nodes.count || !TheGraph->nodes[camera]) return view;
    Node& node = *TheGraph->nodes[camera];
    for (int32_t k = 0; k < node.inputCount && k < static_cast<int32_t>(view.size()); ++k)
        view[k] = WordToFloat(FetchInput(node, k));
    return view;
}
