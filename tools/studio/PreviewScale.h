#pragma once
// The studio's preview scale: the Project's offscreen targets drawn at a
// fraction of their size, applied to a freshly loaded graph.

// Scales the loaded graph's render target and pass sizes by `scale`.
void ApplyStudioScale(float scale);
