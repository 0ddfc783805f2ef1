/*
 * Runs a command through popen with standard error merged into standard output, and collects
 * everything it prints until the pipe closes.
 */
#include "tests/support/ToolRun.h"

#include <cstdio>
#include <sys/wait.h>

ToolRun RunCommand(const std::string& command) {
    const std::string merged = command + " 2>&1";
    std::FILE* pipe = popen(merged.c_str(), "r");
    ToolRun run{-1, ""};
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
