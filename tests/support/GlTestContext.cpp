#include "tests/support/GlTestContext.h"

#include "app/GlEntryTable.h"
#include "platform/Platform.h"

bool RequireGlContext() {
    static const bool ready = [] {
        if (!platform::OpenHiddenGlSurface(64, 64)) return false;
        LoadGlEntryPoints();
        return true;
    }();
    return ready;
}
