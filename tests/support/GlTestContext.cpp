#include "tests/support/GlTestContext.h"

#include "app/GlEntryTable.h"
#include "platform/Platform.h"

#include <cstdio>

namespace {
// A shared virtual display on a loaded machine now and then refuses a
// context for a moment; a few tries keep that from failing unrelated tests.
bool OpenSurfaceWithRetries() {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (platform::OpenHiddenGlSurface(64, 64)) return true;
        platform::SleepMilliseconds(200);
    }
    return false;
}
}  // namespace

bool RequireGlContext() {
    static const bool ready = [] {
        if (!OpenSurfaceWithRetries()) return false;
        // A missing entry must fail the test, not wait on a message box.
        const char* missing = ResolveGlEntryPoints(platform::GetGlProcAddress);
        if (missing != nullptr) std::fprintf(stderr, "GL entry point unavailable: %s\n", missing);
        return missing == nullptr;
    }();
    return ready;
}
