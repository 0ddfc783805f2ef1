#include "app/Player.h"

#include "base/DisplaySize.h"
#include "app/FrameLoop.h"
#include "render/GlEntryTable.h"
#include "app/LoadingScreen.h"
#include "app/ModeDialog.h"
#include "audio/Music.h"
#include "graph/Graph.h"
#include "graph/ProjectLoader.h"
#include "platform/Platform.h"

namespace {

// The playback thread opens and primes the device meanwhile.
constexpr uint32_t MusicPrimingPauseMilliseconds = 300;

}  // namespace

// The start-up order is fixed: nothing may touch GL before the context and
// the entry table exist, and the music starts only once loading is over so
// the show's first beat is heard when it is seen.
void RunPlayer() {
    ShowModeDialog();
    if (!platform::RegisterWindowClass()) return;
    platform::ChangeDisplayMode(DisplayWidth, DisplayHeight);
    if (!platform::CreatePlayerWindow(DisplayWidth, DisplayHeight)) return;
    platform::CreateGlContext();
    LoadGlEntryPoints();
    platform::ShowPlayerWindow();

    glClear(GL_COLOR_BUFFER_BIT);
    platform::SwapWindowBuffers();

    CreateGraph();
    LoadProject();
    PrepareShaderPrograms();

    MusicStart();
    platform::SleepMilliseconds(MusicPrimingPauseMilliseconds);
    MusicResume();

    RunFrameLoop();
    MusicStop();
}
