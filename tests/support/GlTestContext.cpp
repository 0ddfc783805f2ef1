#include "tests/support/GlTestContext.h"

#include "platform/Platform.h"
#include "render/GlEntryTable.h"

#include <cstdio>

bool RequireGlContext() {
    static const bool ready = [] {
        if (!platform::OpenHiddenGlSurface(64, 64)) return false;
        // A missing entry must fail the test, not wait on a message box.
        const char* missing = ResolveGlEntryPoints(platform::GetGlProcAddress);
        if (missing != nullptr) std::fprintf(stderr, "GL entry point unavailable: %s\n", missing);
        return missing == nullptr;
    }();
    return ready;
}
