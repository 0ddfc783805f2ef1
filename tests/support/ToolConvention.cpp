/*
 * Runs tools through the shell and checks their replies against the command-line convention.
 * RunSplit sends standard output and standard error to two temporary files, reads them back and
 * deletes them. ExpectRefusals and ExpectHelpAndVersion are built on RunSplit.
 */
#include "tests/support/ToolConvention.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The file is read in binary so that the comparisons see the bytes exactly as the tool wrote them.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

ToolResult RunSplit(const std::string& command) {
    // The process id keeps test processes running side by side apart, and the counter keeps apart
    // successive runs within one process.
    static int runs = 0;
    fs::path base = fs::temp_directory_path() /
                    ("zelvane-tool-run-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    fs::path out = base.string() + ".out", err = base.string() + ".err";
    // The braces group the command, so the outer redirections cover all of it, while a redirection
    // inside the command, such as >/dev/full, still takes precedence for standard output.
    int status = std::system(("{ " + command + "; } >'" + out.string() + "' 2>'" + err.string() + "'").c_str());
    ToolResult result;
    // A command killed by a signal has no exit status, so it is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    fs::remove(out);
    fs::remove(err);
    return result;
}

void ExpectRefusals(const std::string& tool, const std::string& name, const std::vector<RefusalCase>& cases) {
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(name + " " + c.arguments);
        ToolResult result = RunSplit("'" + tool + "' " + c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // rfind from position 0 can match only at the start, so this checks that the message
        // begins with "NAME: " followed by the expected text.
        EXPECT_EQ(result.err.rfind(name + ": " + c.messageStart, 0), 0u) << result.err;
        // Exactly one line: the first newline must also be the last character.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
        EXPECT_EQ(result.out, "");
    }
}

void ExpectHelpAndVersion(const std::string& tool, const std::string& name) {
    ToolResult help = RunSplit("'" + tool + "' --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: " + name + " ", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    EXPECT_FALSE(fs::exists("--help"));

    ToolResult version = RunSplit("'" + tool + "' --version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, name + " " + ZELVANE_VERSION + "\n");
    EXPECT_EQ(version.err, "");
    EXPECT_FALSE(fs::exists("--version"));

    // An answer that cannot be written is not given: exit 1 and one line.
    for (const char* option : {"--help", "--version"}) {
        // Writing to /dev/full fails with "No space left on device", which the tool must report
        // with exit code 1.
        ToolResult full = RunSplit("'" + tool + "' " + option + " >/dev/full");
        EXPECT_EQ(full.exitCode, 1) << option;
        EXPECT_EQ(full.err, name + ": cannot write to standard output: No space left on device\n") << option;
    }
}
