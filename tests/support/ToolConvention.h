#pragma once
// Checks that a tool keeps the command-line convention of tools/common/
// CommandLine.h: --help and --version on standard output with exit 0; a
// fault as one line on standard error, "NAME: ...", with exit 2 for bad
// arguments and 1 for everything else, and nothing on standard output.
#include <string>
#include <vector>

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `command` in the shell with standard output and standard error kept
// apart; exitCode is -1 when it did not exit normally.
ToolResult RunSplit(const std::string& command);

struct RefusalCase {
    std::string arguments;  // after the tool's path, as the shell reads them
    int exitCode;
    std::string messageStart;  // what follows "NAME: "
};

// Runs `tool` (a path) once per case from the current folder and checks the
// exit code and the one line on standard error.
void ExpectRefusals(const std::string& tool, const std::string& name, const std::vector<RefusalCase>& cases);

// --help: usage on standard output naming the tool, exit 0; --version: one
// line "NAME VERSION" with the release's version (cmake/Version.cmake); both with nothing on standard error, and neither
// writes a file named after the option; into a full disk (/dev/full) both
// fail with one line.
void ExpectHelpAndVersion(const std::string& tool, const std::string& name);
