#pragma once
// A curve node of the show source sampled as the player's CurveNode samples
// it, for the timeline's drawing and for checks of edits: no graph needed.
#include <vector>

#include "tools/project/ProjectModel.h"

// The node's outputs at time `t` (beats). Outputs no segment writes at `t`
// keep their value from `held` (as the running node keeps its last one).
std::vector<float> SampleCurveOutputs(const project::Node& node, float t, std::vector<float> held);
