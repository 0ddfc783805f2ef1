// zelvane-studio: the show in a window with its music, a transport, live
// reload of the show source and the shaders, and an overlay of times.
#include <string>

#include "tools/studio/Studio.h"
#include "tools/studio/StudioOptions.h"

int main(int argc, char** argv) {
    cli::Arguments arguments;
    if (int exit = cli::Parse(StudioCommandLine, argc, argv, arguments); exit != cli::Proceed) return exit;
    StudioOptions options;
    std::string error;
    if (!ReadStudioOptions(arguments, options, error)) return cli::UsageError(StudioCommandLine, error);
    return RunStudio(options);
}
