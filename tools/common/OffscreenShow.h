#pragma once
// The show as the tools run it: the built-in Project or one the tool compiled,
// made into a graph the way the player makes it, drawn on a clock set by the
// tool. The capture tool and the benchmarks draw on a hidden GL surface
// opened here; the studio draws into its own window.
#include <cstdint>
#include <string>
#include <vector>

#include "graph/Project.h"

// Sets the display and picture sizes for a display of width x height, opens
// the hidden surface, loads the GL entry points, builds the graph of
// `project` (the built-in Project, or a working copy the tool compiled, which
// must then outlive the run) with its offscreen targets at `previewScale`
// times the Project's sizes and compiles every shader program. False with one
// line in `error` when it cannot.
bool StartOffscreenShow(int32_t width, int32_t height, double previewScale, std::string& error,
                        const Project& project = BuiltinProject);

// Builds the graph again from `project`, as at start-up: every target and
// every frame of history is gone, FrameNumber is 0 again, and the compiled
// programs' active uniforms are recorded for the new graph. The project must
// outlive the graph. False, leaving the graph empty, when the loader refuses
// it.
bool BuildShowGraph(const Project& project, double previewScale);

// The same for the built-in Project.
void RestartOffscreenShow(double previewScale);

// The sample count every node that reads the music clock sees from now on.
void SetShowClock(uint32_t samples);

// One frame at the current clock, rendered into the current surface's back
// buffer. Returns the first GL error the frame raised, 0 when none.
uint32_t RenderShowFrame();

// Reads a part of the window's back buffer as 8-bit RGB, top row first. The
// window's alpha means nothing on screen, so it is left out.
void ReadWindowPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<uint8_t>& rgb);
