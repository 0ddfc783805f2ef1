#include "app/Player.h"

#include "app/GlEntryTable.h"
#include "platform/Platform.h"

void RunPlayer() {
    if (!platform::RegisterWindowClass()) return;
    if (!platform::CreatePlayerWindow(640, 480)) return;
    platform::CreateGlContext();
    LoadGlEntryPoints();
    platform::ShowPlayerWindow();
    for (;;) {
        platform::PumpResult result = platform::PumpOneMessage();
        if (result == platform::PumpResult::Quit) break;
        if (result == platform::PumpResult::NoMessage) {
            glClear(GL_COLOR_BUFFER_BIT);
            platform::SwapWindowBuffers();
        }
    }
}
