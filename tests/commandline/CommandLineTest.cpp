/*
 * Tests the shared command-line helpers against one small tool description: reading options and
 * positionals with cli::Read, the usage text from cli::Usage, file-prefixed messages from
 * cli::FileMessage and terminal-safe text from cli::Printable. Each test builds fresh Arguments,
 * Request and error values. The parse-failure cases also give Read fresh ones per case, so no
 * state leaks from one case to the next.
 */
#include "tools/common/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// One option that takes a value (its value name is "WxH") and one flag whose value name is
// nullptr. The last two numbers bound the positionals: no words fails with "missing arguments" and
// a third word is rejected.
const cli::Tool Tool{"zelvane-test", "zelvane-test [options] INPUT [OUTPUT]", "Tests.",
                     {{"--size", "WxH", "a size"}, {"--quiet", nullptr, "quiet"}}, 1, 2};

// Both "--size 4x4" and "--size=8x8" are read, and the later one wins. After "--", every word is a
// positional, so "--out" lands in positionals rather than being read as an option.
TEST(CommandLine, ReadsOptionsInBothFormsAndPositionalsInOrder) {
    cli::Arguments args;
    cli::Request request;
    std::string error;
    ASSERT_TRUE(cli::Read(Tool, {"in", "--size", "4x4", "--quiet", "--size=8x8", "--", "--out"}, args, request, error))
        << error;
    EXPECT_EQ(request, cli::Request::Run);
    EXPECT_EQ(args.value("--size"), "8x8");  // the last one given
    EXPECT_TRUE(args.has("--quiet"));
    EXPECT_FALSE(args.has("--out"));
    EXPECT_EQ(args.positionals, (std::vector<std::string>{"in", "--out"}));
}

// A help or version request wins even with too many positionals or an unknown option; Read still
// returns true.
TEST(CommandLine, HelpAndVersionAnswerWhateverElseIsWrong) {
    cli::Arguments args;
    cli::Request request;
    std::string error;
    EXPECT_TRUE(cli::Read(Tool, {"a", "b", "c", "-h"}, args, request, error));
    EXPECT_EQ(request, cli::Request::Help);
    EXPECT_TRUE(cli::Read(Tool, {"--version", "--bogus"}, args, request, error));
    EXPECT_EQ(request, cli::Request::Version);
}

// Each failure yields one line with no tool name in front, and Read returns false. An option is
// unknown whether it is long or a single-dash short form the tool did not declare.
TEST(CommandLine, BadArgumentsGiveOneLine) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{}, "missing arguments"},
        {{"a", "b", "c"}, "unexpected argument 'c'"},
        {{"a", "--colour"}, "unknown option '--colour'"},
        {{"a", "-q"}, "unknown option '-q'"},
        {{"a", "--size"}, "--size needs a value (WxH)"},
        {{"a", "--quiet=yes"}, "--quiet takes no value"},
    };
    for (const Case& c : cases) {
        cli::Arguments args;
        cli::Request request;
        std::string error;
        EXPECT_FALSE(cli::Read(Tool, c.words, args, request, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLine, UsageListsEveryOptionWithContinuationLinesIndented) {
    // A copy, so the extra option does not change the shared Tool used by the other tests.
    cli::Tool tool = Tool;
    tool.options.push_back({"--long", nullptr, "first line\nsecond line"});
    std::string usage = cli::Usage(tool);
    EXPECT_EQ(usage.rfind("usage: zelvane-test [options] INPUT [OUTPUT]\nTests.\n", 0), 0u) << usage;
    // The option column is padded so descriptions start at column 20: "  --size WxH" is 12
    // characters plus 8 spaces. Continuation lines are indented by 20 spaces. Help and version are
    // listed even though Tool does not declare them.
    for (const char* line : {"  --size WxH        a size\n", "  --long            first line\n"
                                                              "                    second line\n",
                             "  --help            ", "  --version         "})
        EXPECT_NE(usage.find(line), std::string::npos) << line << "\n" << usage;
}

// Only a "line N: " prefix with N all digits becomes "file:N: "; any other text gets "file: " in
// front unchanged.
TEST(CommandLine, FileMessagesNameTheFileAndLine) {
    EXPECT_EQ(cli::FileMessage("a.obj", "line 12: bad"), "a.obj:12: bad");
    EXPECT_EQ(cli::FileMessage("a.obj", "no faces"), "a.obj: no faces");
    EXPECT_EQ(cli::FileMessage("a.obj", "line x: bad"), "a.obj: line x: bad");
    EXPECT_EQ(cli::FileMessage("a.obj", "line 3 is bad"), "a.obj: line 3 is bad");
}

// Valid UTF-8 of two, three and four bytes passes through. Control bytes, DEL, stray or truncated
// lead bytes and five-byte forms become uppercase \xHH escapes. In "\xC3(" only the lead byte is
// escaped and the "(" is kept.
TEST(CommandLine, PrintableKeepsTextAndEscapesWhatATerminalWouldActOn) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text: 'x' (1)", "plain text: 'x' (1)"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
        {"\x1B[31mred\x07", "\\x1B[31mred\\x07"},
        {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
        {"\x7F", "\\x7F"},
        {"\xFF\xFE", "\\xFF\\xFE"},
        {"cut \xE2\x82", "cut \\xE2\\x82"},
        {"\xC3(", "\\xC3("},
        {"\xF8\x88\x80\x80\x80", "\\xF8\\x88\\x80\\x80\\x80"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
    };
    for (const Case& c : cases) EXPECT_EQ(cli::Printable(c.text), c.shown);
}

}  // namespace
