#pragma once
// Preview scale: the Project's offscreen targets made at a fraction of the
// size the Project gives them, so that a frame costs about that fraction
// squared. The picture still fills the window: the final draw into the
// window stretches the smaller picture over the 4:3 viewport.
//
// What is scaled, in place, in the loaded Graph:
// - the width and height constants of every render target node and of every
//   pass node with a target of its own (pass, blur pyramid, feedback pass),
//   rounded to the nearest pixel and never below 1;
// - the shader parameters that are lengths in pixels (the bokeh passes'
//   largest circle of confusion), so blur stays the same share of the picture.
// Everything else that depends on a target's size follows by itself: the
// viewports and the one-over-size uniform are taken from the target, and the
// blur pyramid halves from whatever size it has.
//
// Inputs that read another node or the system (the window's size) are left
// as they are: they are not the Project's constants, and the window is drawn
// at its own size in any case.
#include "graph/Graph.h"

// True for a scale a preview may use: a finite number above 0, at most 1.
// Above 1 is no preview: it would cost several times as much for a picture
// the player, which always renders the Project's own sizes, never shows.
bool IsPreviewScale(double scale);

// Scales the Graph's size constants by `scale` (see above). Call it once on
// a freshly loaded Graph, before its first frame, and again after every
// reload: a second call on the same Graph scales the sizes again. To change
// the scale of a running show, reload the Project and call it with the new
// scale. A scale of 1 changes nothing. (A new Graph also has to learn the
// compiled programs' active uniforms again: BuildShowGraph in
// tools/common/OffscreenShow.h does both.)
void ApplyPreviewScale(Graph& graph, double scale);
