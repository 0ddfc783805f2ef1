// zelvane-studio keeps the tools' command-line convention: bad arguments and
// a show it cannot open give one line naming the file, and the exit codes
// tell the two apart.
#include "tests/support/ToolConvention.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(StudioTool, AnswersHelpAndVersion) {
    ExpectHelpAndVersion(ZELVANE_STUDIO_TOOL, "zelvane-studio");
    EXPECT_EQ(RunSplit(std::string("'") + ZELVANE_STUDIO_TOOL + "' --version").out,
              std::string("zelvane-studio ") + ZELVANE_VERSION + "\n");
}

TEST(StudioTool, Refusals) {
    // A folder of this process's own, since ctest runs the tests side by side;
    // with data/ in it, so that no note about a missing one comes first.
    const fs::path work = fs::absolute("studio-tool-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "data");
    std::ofstream(work / "broken.project") << "length 8\nfanfare x\n";
    const std::string root = " --root '" + work.string() + "' ";
    // No display to reach: every case ends before the window, and one that
    // would not cannot open one here either.
    ::setenv("DISPLAY", ":4999", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ExpectRefusals(ZELVANE_STUDIO_TOOL, "zelvane-studio",
                   {
                       {"--scale 2", 2, "--scale '2': expected a scale above 0, at most 1 (see --help)"},
                       {"--beat", 2, "--beat needs a value (B)"},
                       {"--loop 8", 2, "--loop '8': expected A:B"},
                       {"--size 12x12", 2, "--size '12x12': expected WxH"},
                       {"--what", 2, "unknown option '--what' (see --help)"},
                       {"a.project b.project", 2, "unexpected argument 'b.project'"},
                       {"--version=2", 2, "--version takes no value"},
                       {root + "/nonexistent.project", 1, "/nonexistent.project: cannot be read"},
                       {root + "/tmp", 1, "/tmp: is a folder, not a file"},
                       {root + "'" + (work / "broken.project").string() + "'", 1,
                        (work / "broken.project").string() + ":2: "},
                       {"--root /nonexistent-root", 1, "/nonexistent-root: cannot be entered"},
                       {root + ZELVANE_SOURCE_DIR "/show/show.project", 1, "cannot reach a display"},
                   });
    fs::remove_all(work);
}

}  // namespace
