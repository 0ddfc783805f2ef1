// zelvane-studio: the show in a window with its music, a transport, live
// reload of the show source and the shaders, and an overlay of times.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/studio/Studio.h"
#include "tools/studio/StudioOptions.h"

int main(int argc, char** argv) {
    StudioOptions options;
    std::string error;
    if (!ParseStudioOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "zelvane-studio: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(StudioUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("zelvane-studio 1.0");
        return 0;
    }
    return RunStudio(options);
}
