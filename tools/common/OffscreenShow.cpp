/*
 * Opens a hidden GL surface and builds the show graph for the tools, then draws it on a clock the
 * tool sets. StartOffscreenShow must run first: it sets the sizes, opens the surface, checks the
 * GL version and entry points, installs the clock reader, builds the graph and compiles the
 * programs. After that, SetShowClock followed by RenderShowFrame draws one frame, and
 * ReadWindowPixels reads it back. The file-local showClock is the state shared between the tool,
 * which writes it, and the graph's clock reads. BuildShowGraph can later replace the graph while
 * the compiled programs stay.
 */
#include "tools/common/OffscreenShow.h"

#include <cstdio>
#include <cstring>

#include "audio/AudioClock.h"
#include "base/DisplaySize.h"
#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "graph/ProjectLoader.h"
#include "platform/Platform.h"
#include "render/GlEntryTable.h"
#include "render/NodeTypes.h"
#include "render/ShaderPrograms.h"
#include "tools/preview/PreviewScale.h"

namespace {

uint32_t showClock = 0;

uint32_t ReadShowClock() { return showClock; }

// The entry-point loader ends the process with code 0 when a name is missing,
// which suits the player but would make a tool report success; look first.
const char* FirstMissingEntryPoint() {
    for (int i = 0; i < GlEntryCount; ++i)
        if (platform::GetGlProcAddress(GlEntryNames[i]) == nullptr) return GlEntryNames[i];
    return nullptr;
}

bool HasGl43() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    return version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 4 || (major == 4 && minor >= 3));
}

}  // namespace

bool StartOffscreenShow(int32_t width, int32_t height, double previewScale, std::string& error,
                        const Project& project) {
    DisplayWidth = width;
    DisplayHeight = height;
    RenderHeight = height;
    // The picture keeps a 1440:1080 shape at the display's height, so a height of 720 gives 960.
    // The product is taken in 64 bits.
    RenderWidth = static_cast<int32_t>(int64_t{height} * 1440 / 1080);

    if (!platform::OpenHiddenGlSurface(width, height)) {
        error = "cannot open a hidden OpenGL surface of " + std::to_string(width) + "x" + std::to_string(height) +
                " (is DISPLAY set to a running X server?)";
        return false;
    }
    if (!HasGl43()) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        error = std::string("the OpenGL context is version ") + (version ? version : "unknown") + ", 4.3 is needed";
        return false;
    }
    if (const char* missing = FirstMissingEntryPoint()) {
        error = std::string("the OpenGL context lacks ") + missing;
        return false;
    }
    LoadGlEntryPoints();

    // Every node that reads the music clock gets showClock through this reader, so SetShowClock
    // drives them all.
    SetClockSource(&ReadShowClock);
    if (!BuildShowGraph(project, previewScale)) {
        error = "the graph loader refuses the show";
        return false;
    }
    // At start-up the graph is built before the programs are compiled, and BuildShowGraph records
    // uniforms only for programs whose id is nonzero.
    CompileAllPrograms();
    return true;
}

bool BuildShowGraph(const Project& project, double previewScale) {
    DestroyGraph();
    // FrameNumber goes back to 0, so the new graph treats its next frame as its first.
    FrameNumber = 0;
    RegisterNodeTypes();
    CreateGraph();
    if (!LoadProject(project)) return false;
    ApplyPreviewScale(*TheGraph, previewScale);
    // The graph keeps each program's active uniforms; a new graph learns them again.
    InstallBindingTables();
    for (int program = 0; program < ProgramCount; ++program)
        if (programIds[program] != 0) RecordActiveUniforms(program);
    return true;
}

void RestartOffscreenShow(double previewScale) { BuildShowGraph(BuiltinProject, previewScale); }

void SetShowClock(uint32_t samples) { showClock = samples; }

uint32_t RenderShowFrame() {
    // Drains the errors that earlier GL calls left behind, so the value returned after
    // EvaluateFrame comes from this frame.
    while (glGetError() != GL_NO_ERROR) {
    }
    EvaluateFrame();
    return glGetError();
}

void ReadWindowPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<uint8_t>& rgb) {
    // Rows are packed tightly, which matches the pack alignment of 1 set below. Width 5 gives
    // 15-byte rows, which the default 4-byte alignment would pad to 16.
    size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomUp(rowBytes * height);
    // Binding framebuffer 0 reads the window rather than any offscreen target a pass left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    rgb.resize(bottomUp.size());
    // GL returns the bottom row first, so output row r is taken from row height-1-r. With a height
    // of 3, rows 2, 1 and 0 are copied in that order.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(&rgb[row * rowBytes], &bottomUp[(height - 1 - row) * rowBytes], rowBytes);
}
