#pragma once
// Runs a command-line tool as a user runs it, from the test's working folder.
#include <string>

struct ToolRun {
    int exitCode;
    std::string output;  // standard output and standard error together
};

// `command` is handed to the shell; -1 when it could not be started or did
// not exit normally.
ToolRun RunCommand(const std::string& command);
