#include "tests/support/GlTestContext.h"

#include "app/GlEntryTable.h"
#include "platform/Platform.h"

#include <cstdio>

namespace {
// The player's loader ends the process with code 0 on a missing name, which a
// test runner would count as a pass; here a missing name fails the test instead.
bool ResolveEntryTable() {
    for (int i = 0; i < GlEntryCount; ++i) {
        GlEntryAddresses[i] = platform::GetGlProcAddress(GlEntryNames[i]);
        if (GlEntryAddresses[i] == nullptr) {
            std::fprintf(stderr, "GL entry point unavailable: %s\n", GlEntryNames[i]);
            return false;
        }
    }
    return true;
}
}  // namespace

bool RequireGlContext() {
    static const bool ready = platform::OpenHiddenGlSurface(64, 64) && ResolveEntryTable();
    return ready;
}
