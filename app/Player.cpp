#include "app/Player.h"

#include "app/FrameLoop.h"
#include "app/LoadingScreen.h"
#include "app/ModeDialog.h"
#include "app/MusicCoverage.h"
#include "audio/Music.h"
#include "base/DisplaySize.h"
#include "graph/Graph.h"
#include "graph/ProjectLoader.h"
#include "platform/Platform.h"
#include "render/GlEntryTable.h"
#include "render/NodeTypes.h"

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

    RegisterNodeTypes();
    CreateGraph();
    LoadProject();
    PrepareShaderPrograms();

    // MusicResume holds the start pause while the device is primed.
    if (MusicStart()) ReportShortMusic();
    MusicResume();

    RunFrameLoop();
    MusicStop();
}
