/*
 * Tests the shader assembler from four sides. The stage texts built into the player must equal
 * each stage file expanded by a hand-written reference, and run-time assembly must reproduce those
 * texts. Assembled lines must map back to their file and line, and each fault must be reported as
 * file:line with a fixed message. The command-line tool must follow the shared help, version and
 * refusal convention. The ShaderFolder fixture gives each test a fresh temporary folder, named
 * after the test, which Write fills from a name-to-text map.
 */
#include "shaders/ShaderLibrary.h"
#include "tests/support/ToolConvention.h"
#include "tools/assembler/ShaderAssembler.h"
#include "tools/assembler/StageFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// The stage files' contract, written out without the assembler: a line that
// is exactly #include "name" stands for the named file, itself expanded, and
// keeps its own line end; every other line is kept as it is.
std::string ExpandByHand(const fs::path& file) {
    // Binary mode keeps line ends as bytes, so a carriage return stays part of the line and a line
    // with one is not an include.
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened fails the test but still yields empty text, so the comparison
    // below also fails.
    EXPECT_TRUE(in) << file;
    const std::string opening = "#include \"";
    std::string text, line;
    while (std::getline(in, line)) {
        // The line counts as an include only if it holds a non-empty name and its only quote after
        // the opening is the last character: for #include "a.glsl" (17 bytes) the next quote after
        // byte 10 sits at 16, and the name is the 6 bytes from 10.
        bool include = line.rfind(opening, 0) == 0 && line.size() > opening.size() + 1 && line.back() == '"' &&
                       line.find('"', opening.size()) == line.size() - 1;
        // Names are resolved against the including file's folder, and pieces are expanded
        // recursively with no depth limit.
        if (include) text += ExpandByHand(file.parent_path() / line.substr(opening.size(), line.size() - opening.size() - 1));
        if (!include) text += line;
        // getline sets eof only when the last line lacks a newline, so a file's final newline is
        // copied back only if it was there. After an include this newline follows the piece's own,
        // which is why a piece ending in a newline leaves a blank line.
        if (!in.eof()) text += '\n';
    }
    return text;
}

}  // namespace

// The texts built into the player against the stage files expanded by hand,
// and the studio's run-time assembly against the built-in texts.
TEST(ShaderAssembler, BuiltInTextsAreTheStageFilesWithTheirPiecesInPlace) {
    // Both tables are indexed by the same i below, so a count mismatch stops the test before
    // reading past either.
    ASSERT_EQ(StageFileCount, ShaderStageCount);
    for (int i = 0; i < StageFileCount; ++i) {
        SCOPED_TRACE(std::string(StageFiles[i]));
        EXPECT_EQ(StageFiles[i], ShaderStageFiles[i]);
        const std::string builtIn = ShaderStageTexts[i];
        // The version line must come first, byte for byte, and no include line may survive the
        // expansion.
        EXPECT_EQ(builtIn.rfind("#version 430\n", 0), 0u);
        EXPECT_EQ(builtIn.find("#include"), std::string::npos);
        // Byte for byte; a diff of 100 KB helps nobody.
        EXPECT_TRUE(builtIn == ExpandByHand(fs::path(ZELVANE_SOURCE_DIR "/shaders") / StageFiles[i]));
        AssembledStage stage;
        AssemblyError error;
        // Assembly from the source tree at run time must give the same bytes as the built-in text.
        ASSERT_TRUE(AssembleStage(ZELVANE_SOURCE_DIR "/shaders", std::string(StageFiles[i]), stage, error))
            << DescribeError(error);
        EXPECT_TRUE(stage.text == builtIn);
    }
}

namespace {

class ShaderFolder : public ::testing::Test {
protected:
    // remove_all first clears anything a previous run of the same test left behind.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zelvane_assembler_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Write(const std::map<std::string, std::string>& files) {
        // A text of "/" stands for a folder of that name.
        for (const auto& [name, text] : files) {
            // Directories are created for "/" entries; every other entry is written in binary, so
            // embedded NULs and exact byte counts survive.
            if (text == "/")
                fs::create_directories(dir_ / name);
            else
                std::ofstream(dir_ / name, std::ios::binary) << text;
        }
    }

    fs::path dir_;
};

}  // namespace

TEST_F(ShaderFolder, PiecesTakeThePlaceOfTheirIncludeLinesAndEachLineKnowsItsOrigin) {
    Write({{"a.frag", "#version 430\nint a;\n#include \"outer.glsl\"\nvoid main() {}\n"},
           {"outer.glsl", "int o;\n#include \"inner.glsl\"\nint p;\n"},
           {"inner.glsl", "int i;\n"}});
    AssembledStage stage;
    AssemblyError error;
    ASSERT_TRUE(AssembleStage(dir_.string(), "a.frag", stage, error)) << DescribeError(error);
    // Each include line becomes the piece's text plus the include line's own newline, so "int
    // i;\n" from inner.glsl is followed by a blank line, and likewise after outer.glsl.
    EXPECT_EQ(stage.text, "#version 430\nint a;\nint o;\nint i;\n\nint p;\n\nvoid main() {}\n");
    const std::vector<std::pair<std::string, int>> origins = {
        {"a.frag", 1}, {"a.frag", 2}, {"outer.glsl", 1}, {"inner.glsl", 1},
        {"outer.glsl", 2}, {"outer.glsl", 3}, {"a.frag", 3}, {"a.frag", 4}};
    ASSERT_EQ(stage.lines.size(), origins.size());
    for (size_t i = 0; i < origins.size(); ++i) {
        EXPECT_EQ(stage.lines[i].file, origins[i].first) << "line " << i + 1;
        EXPECT_EQ(stage.lines[i].line, origins[i].second) << "line " << i + 1;
    }
    // Files are listed in the order they were first reached during expansion.
    EXPECT_EQ(stage.files, (std::vector<std::string>{"a.frag", "outer.glsl", "inner.glsl"}));
}

// A stage whose pieces each include the next piece `fanOut` times, `depth`
// pieces deep.
std::map<std::string, std::string> FanOut(int fanOut, int depth) {
    // The deepest piece has no include lines because of level < depth. FanOut(10, 6) would need 1
    // + 10 + 100 + 1000 + 10000 + 100000 = 111111 includes in all, but nests only seven files
    // deep.
    std::map<std::string, std::string> files{{"s.frag", "#version 430\n#include \"p1.glsl\"\n"}};
    for (int level = 1; level <= depth; ++level) {
        std::string text;
        for (int k = 0; k < fanOut && level < depth; ++k) text += "#include \"p" + std::to_string(level + 1) + ".glsl\"\n";
        files["p" + std::to_string(level) + ".glsl"] = text + "int x;\n";
    }
    return files;
}

TEST_F(ShaderFolder, FaultsNameTheFileAndLine) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        const char* expected;
    };
    // The circle is caught only by the nesting limit, at the include line. The NUL case passes an
    // explicit length of 21 so the string keeps bytes past the NUL. Twice 3 MB of one piece passes
    // the 4 MB limit during the second copy's first line.
    const Case cases[] = {
        {"no version line", {{"s.frag", "void main() {}\n"}}, "s.frag:1: must begin with the line #version 430"},
        {"a profile word", {{"s.frag", "#version 430 core\n"}}, "s.frag:1: must begin with the line #version 430"},
        {"missing piece",
         {{"s.frag", "#version 430\n\n#include \"gone.glsl\"\n"}},
         "s.frag:3: included file gone.glsl does not exist"},
        {"missing piece inside a piece",
         {{"s.frag", "#version 430\n#include \"p.glsl\"\n"}, {"p.glsl", "int x;\n#include \"gone.glsl\"\n"}},
         "p.glsl:2: included file gone.glsl does not exist"},
        {"include without quotes left over",
         {{"s.frag", "#version 430\n#include \"p.glsl\"\n"}, {"p.glsl", "int x;\n#include <q.glsl>\n"}},
         "p.glsl:2: an include line is left after assembly"},
        {"pieces in a circle",
         {{"s.frag", "#version 430\n#include \"p.glsl\"\n"}, {"p.glsl", "int x;\n#include \"p.glsl\"\n"}},
         "p.glsl:2: includes nested deeper than 8 levels"},
        {"a folder as a piece", {{"s.frag", "#version 430\n#include \"dir\"\n"}, {"dir", "/"}},
         "s.frag:2: included file dir is a folder"},
        {"a folder as the stage", {{"s.frag", "/"}}, "s.frag: is a folder"},
        {"pieces that fan out", FanOut(10, 6), "p5.glsl:10: more than 10000 includes in one stage"},
        {"a NUL byte in a piece",
         {{"s.frag", "#version 430\n#include \"p.glsl\"\n"}, {"p.glsl", std::string("int x;\nint y;\0int z;\n", 21)}},
         "p.glsl:2: holds a NUL byte, which ends a shader's text"},
        // Refused before they are read, or as the stage grows: 8 MB of
        // newlines once took 1.5 GB of line table, and 20 MB passed whole.
        {"a stage of 20 MB", {{"s.frag", "#version 430\n" + std::string(20 << 20, 'x')}},
         "s.frag: is larger than a stage may grow (4 MB)"},
        {"a piece of 8 MB of newlines",
         {{"s.frag", "#version 430\n#include \"p.glsl\"\n"}, {"p.glsl", std::string(8 << 20, '\n')}},
         "s.frag:2: included file p.glsl is larger than a stage may grow (4 MB)"},
        {"pieces that pass 4 MB together",
         {{"s.frag", "#version 430\n#include \"p.glsl\"\n#include \"p.glsl\"\n"}, {"p.glsl", std::string(3 << 20, 'x')}},
         "p.glsl:1: the stage grows past 4 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the folder is emptied between them, or files such as
        // p.glsl or the folder dir would leak into later cases.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write(c.files);
        AssembledStage stage;
        AssemblyError error;
        EXPECT_FALSE(AssembleStage(dir_.string(), "s.frag", stage, error));
        EXPECT_EQ(DescribeError(error), c.expected);
    }
}

// The tool the build runs keeps the tools' command-line convention under its
// hyphenated name: a broken stage stops the build with one line naming it.
TEST(AssemblerTool, KeepsTheToolsConvention) {
    // Usage errors exit with 2, and failures to read shaders or write the output exit with 1;
    // /dev/full makes every write fail on Linux.
    ExpectHelpAndVersion(ZELVANE_ASSEMBLER_TOOL, "zelvane-assemble-shaders");
    const std::string shaders = ZELVANE_SOURCE_DIR "/shaders";
    ExpectRefusals(ZELVANE_ASSEMBLER_TOOL, "zelvane-assemble-shaders",
                   {
                       {"", 2, "missing arguments"},
                       {"shaders", 2, "missing arguments"},
                       {"a b c", 2, "unexpected argument 'c'"},
                       {"--out x a b", 2, "unknown option '--out'"},
                       {"/nonexistent-shaders out.cpp", 1,
                        std::string(StageFiles[0]) + ": cannot be read from /nonexistent-shaders"},
                       {"'" + shaders + "' /nonexistent-dir/out.cpp", 1, "/nonexistent-dir/out.cpp: cannot be written"},
                       {"'" + shaders + "' /dev/full", 1, "/dev/full: cannot be written"},
                   });
    // A refused run must not leave a partial out.cpp in the working directory.
    EXPECT_FALSE(fs::exists("out.cpp"));
}
