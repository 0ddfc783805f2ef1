#pragma once
// A camera the user flies through the show (mouse look, W A S D to move,
// Q and E down and up), standing in for the show's camera path until
// control goes back to it. Its view is the ten numbers the show's camera
// track holds: position, direction, up and field of view, so a view found
// here becomes a key as it is.
#include <array>

#include "tools/project/ProjectModel.h"

using CameraView = std::array<float, 10>;

class FreeCamera {
public:
    bool active() const { return active_; }
    // Takes over from the view the show gives now.
    void Take(const CameraView& view);
    void Release() { active_ = false; }
    // Turns by a mouse movement in pixels.
    void Look(float dx, float dy);
    // Moves along the view (forward), to its right and along its up, in
    // units per second for `seconds`.
    void Move(float forward, float right, float up, float seconds);
    // Widens (positive) or narrows the field of view, in degrees.
    void Zoom(float degrees);
    const CameraView& view() const { return view_; }

private:
    bool active_ = false;
    CameraView view_{};
    float yaw_ = 0.0f, pitch_ = 0.0f;
};

// The show's camera node (the first CameraNode) and, in `path` and `output`,
// the curve node and output its first input reads. -1 when there is none.
int32_t FindCameraNode(const project::Project& show, int32_t& path, int32_t& output);

// While `view` is given, the running camera node reads it instead of its
// connections; given null, it reads them again as the show says.
void OverrideCamera(const project::Project& show, const CameraView* view);

// The view the running camera node reads this frame.
CameraView RunningCameraView(const project::Project& show);
