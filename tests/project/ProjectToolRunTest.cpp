// The compiler run as the build runs it: arguments, files it cannot use, and
// the file named in every message.
#include "tests/support/ToolConvention.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// The tool runs as a separate process, so the files created here sit in the working directory it
// shares with the test.
TEST(ProjectToolRun, KeepsTheToolsConventionForBadArgumentsAndBadFiles) {
    ExpectHelpAndVersion(ZELVANE_PROJECT_TOOL, "zelvane-project");
    fs::create_directories("a-folder");
    // These files give an empty source, a streams file that ends early, and a text file that is
    // not a streams file.
    std::ofstream("empty.project").close();
    std::ofstream("broken.streams") << "ZPRJ\x01\x02";
    std::ofstream("not.streams") << "length 10\n";
    // Sparse: three gigabytes that take no room on disk, and must take none in memory.
    std::ofstream("huge.project").close();
    // resize_file extends the file without writing any data. uintmax_t{3} << 30 is 3221225472
    // bytes, the exact size the refusal message must report.
    fs::resize_file("huge.project", uintmax_t{3} << 30);
    // Compiles the show first so that the table and source commands have a valid show.streams to
    // read. Paths are single-quoted for RunSplit.
    ASSERT_EQ(RunSplit(std::string("'" ZELVANE_PROJECT_TOOL "' compile '") + ZELVANE_SHOW_SOURCE +
                       "' show.cpp show.streams").exitCode,
              0);
    // Argument mistakes expect exit code 2, and files that cannot be used expect 1. The >/dev/full
    // rows point standard output at a device where every write fails, so the tool must report that
    // failure with exit code 1.
    ExpectRefusals(ZELVANE_PROJECT_TOOL, "zelvane-project",
                   {
                       {"", 2, "missing arguments"},
                       {"compile", 2, "missing arguments"},
                       {"compile show.project", 2, "compile takes SOURCE OUTPUT.cpp [STREAMS]"},
                       {"table a b", 2, "table takes one STREAMS file"},
                       {"print x.streams", 2, "unknown command 'print'"},
                       {"--output x compile a b", 2, "unknown option '--output'"},
                       {"compile /nonexistent.project out.cpp", 1, "/nonexistent.project: does not exist"},
                       {"compile huge.project out.cpp", 1, "huge.project: is too large (3221225472 bytes, at most 16 MB)"},
                       {"compile a-folder out.cpp", 1, "a-folder: is a folder, not a file"},
                       {"compile empty.project out.cpp", 1, "empty.project: holds no node"},
                       {std::string("compile ") + ZELVANE_SHOW_SOURCE + " /nonexistent-dir/out.cpp", 1,
                        "/nonexistent-dir/out.cpp: cannot be written"},
                       {"table /nonexistent.streams", 1, "/nonexistent.streams: does not exist"},
                       {"table broken.streams", 1, "broken.streams: streams file: ends early"},
                       {"source not.streams", 1, "not.streams: not a streams file"},
                       {"table show.streams >/dev/full", 1, "cannot write to standard output: No space left on device"},
                       {"source show.streams >/dev/full", 1, "cannot write to standard output: No space left on device"},
                   });
    // No refused compile may leave an out.cpp behind.
    EXPECT_FALSE(fs::exists("out.cpp"));
    // Only the three-gigabyte sparse file is removed here.
    fs::remove("huge.project");
}
