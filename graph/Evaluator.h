#pragma once

// Evaluates one frame of the Graph.
void EvaluateFrame();
