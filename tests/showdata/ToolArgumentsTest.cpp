// The show's data tools keep the tools' command-line convention: bad
// arguments and bad files give one line naming the file, and the exit codes
// tell the two apart.
#include "tests/support/ToolConvention.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The second argument is the name each tool must give for itself.
TEST(ShowDataTools, AnswerHelpAndVersion) {
    ExpectHelpAndVersion(ZELVANE_SCULPTURE_TOOL, "zelvane-sculpture");
    ExpectHelpAndVersion(ZELVANE_CARDS_TOOL, "zelvane-cards");
    ExpectHelpAndVersion(ZELVANE_MUSIC_TOOL, "zelvane-music");
}

// Each case holds arguments, an exit code and a message: 2 for a command line the tool refuses, 1
// for a path it cannot use.
TEST(ShowDataTools, SculptureRefusals) {
    ExpectRefusals(ZELVANE_SCULPTURE_TOOL, "zelvane-sculpture",
                   {
                       {"", 2, "missing arguments"},
                       {"a.hgm b.hgm", 2, "unexpected argument 'b.hgm'"},
                       {"--size 3 a.hgm", 2, "unknown option '--size'"},
                       {"--help=yes", 2, "--help takes no value"},
                       {"/nonexistent-dir/glimmora.hgm", 1, "/nonexistent-dir/glimmora.hgm: cannot be written"},
                   });
}

TEST(ShowDataTools, CardsRefusals) {
    // The folder exists but holds no fonts, so the tool gets past the folder check and fails on
    // loading the first font.
    fs::create_directories("no-fonts");
    ExpectRefusals(ZELVANE_CARDS_TOOL, "zelvane-cards",
                   {
                       {"", 2, "missing arguments"},
                       {"fonts", 2, "missing arguments"},
                       {"a b c", 2, "unexpected argument 'c'"},
                       {"--out x a b", 2, "unknown option '--out'"},
                       {"/nonexistent-fonts .", 1, "/nonexistent-fonts: no such folder"},
                       {std::string(ZELVANE_FONT_DIR) + " /nonexistent-out", 1, "/nonexistent-out: no such folder"},
                       {"no-fonts .", 1, "cannot load font no-fonts/"},
                   });
}

TEST(ShowDataTools, MusicRefusals) {
    std::ofstream("broken.score") << "tempo 105\nlength 8\nchords Dm\nfanfare x\n";
    // Escape sequences and bytes that are not text never reach the terminal.
    std::ofstream("binary.score") << "\x1b[31mred\x01 1\n";
    ExpectRefusals(ZELVANE_MUSIC_TOOL, "zelvane-music",
                   {
                       {"", 2, "missing arguments"},
                       {"a.score", 2, "missing arguments"},
                       {"--tempo 90 a.score b.ogg", 2, "unknown option '--tempo'"},
                       {"/nonexistent.score out.ogg", 1, "/nonexistent.score: cannot be read"},
                       {"/tmp out.ogg", 1, "/tmp: is a folder, not a file"},
                       {"broken.score out.ogg", 1, "broken.score:4: "},
                       {"binary.score out.ogg", 1, "binary.score:1: "},
                   });
    // No refused run may leave an output file behind, not even the runs that got as far as reading
    // the score.
    EXPECT_FALSE(fs::exists("out.ogg"));

    // Runs the binary case again with stderr kept apart, quoting the tool's path for the shell,
    // and checks that the escape and control bytes come out as \x escapes with upper-case hex.
    ToolResult binary = RunSplit(std::string("'") + ZELVANE_MUSIC_TOOL + "' binary.score out.ogg");
    EXPECT_EQ(binary.err.find('\x1b'), std::string::npos) << binary.err;
    EXPECT_EQ(binary.err.find('\x01'), std::string::npos) << binary.err;
    EXPECT_NE(binary.err.find("\\x1B[31mred\\x01"), std::string::npos) << binary.err;
}

}  // namespace
