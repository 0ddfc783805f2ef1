// zelvane-capture: renders the built-in show off screen, to pictures or video.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/capture/CaptureOptions.h"
#include "tools/capture/CaptureRun.h"

int main(int argc, char** argv) {
    // A failed encoder must show up as an error from write(), not end the tool.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CaptureOptions options;
    std::string error;
    if (!ParseCaptureOptions(arguments, options, error)) {
        std::fprintf(stderr, "zelvane-capture: %s\n", error.c_str());
        return 2;
    }
    if (options.mode == CaptureMode::Help) {
        std::fputs(CaptureUsage(), stdout);
        return 0;
    }
    return RunCapture(options);
}
