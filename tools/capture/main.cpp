// zelvane-capture: renders the built-in show off screen, to pictures or video.
#include <csignal>
#include <string>

#include "tools/capture/CaptureOptions.h"
#include "tools/capture/CaptureRun.h"

int main(int argc, char** argv) {
    // A failed encoder must show up as an error from write(), not end the tool.
    std::signal(SIGPIPE, SIG_IGN);
    cli::Arguments arguments;
    if (int exit = cli::Parse(CaptureCommandLine, argc, argv, arguments); exit != cli::Proceed) return exit;
    CaptureOptions options;
    std::string error;
    if (!ReadCaptureOptions(arguments, options, error)) return cli::UsageError(CaptureCommandLine, error);
    return RunCapture(options);
}
