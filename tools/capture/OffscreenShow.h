#pragma once
// The show (built in, or a working copy compiled while the tool runs),
// started the way the player starts it but on a hidden GL surface, without
// the dialog and without sound, on a clock set by the caller.
#include <cstdint>
#include <string>
#include <vector>

struct CompiledShow;

// Sets the display and picture sizes for a display of width x height, opens
// the hidden surface, loads the GL entry points, builds the graph with its
// offscreen targets at `previewScale` times the Project's sizes and compiles
// every shader program. `show`, when given, is shown instead of the built-in
// one and must outlive the run. False with one line in `error` when it cannot.
bool StartOffscreenShow(int32_t width, int32_t height, double previewScale, std::string& error,
                        const CompiledShow* show = nullptr);

// Builds the graph again from the show's Project, as at start-up: every target and
// every frame of history is gone, and the next frame is again the first.
// The compiled programs stay. False when the loader refuses a working copy
// (the built-in show always loads).
bool RestartOffscreenShow(double previewScale);

// The sample count every node that reads the music clock sees from now on.
void SetShowClock(uint32_t samples);

// One frame at the current clock, rendered into the hidden window's back buffer.
// Returns the first GL error the frame raised, 0 when none.
uint32_t RenderShowFrame();

// Reads a part of the window's back buffer as 8-bit RGB, top row first. The
// window's alpha means nothing on screen, so it is left out.
void ReadWindowPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<uint8_t>& rgb);
