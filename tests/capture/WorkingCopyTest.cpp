// The capture tool rendering a working copy of the show and the shaders
// (--project, --shaders): compiled and assembled while it runs, as the
// studio does, so an edit is captured without a rebuild.
#include "tests/capture/CaptureToolFixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path SourceDir = ZELVANE_SOURCE_DIR;

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The show source with its global grade gain replaced: a picture-wide change.
std::string DimmedShow() {
    return std::regex_replace(ReadText(SourceDir / "show/show.project"), std::regex("in cg_global_gain float [^\n]*"),
                              "in cg_global_gain float 0.5 0.5 0.5");
}

}  // namespace

TEST_F(CaptureTool, AWorkingCopyThatCannotBeUsedIsOneLineError) {
    WriteText(dir_ / "broken.project", "node what\n");
    ::mkfifo((dir_ / "pipe.project").c_str(), 0600);
    fs::create_directories(dir_ / "folder.project");
    fs::copy(SourceDir / "shaders", dir_ / "shaders", fs::copy_options::recursive);
    WriteText(dir_ / "shaders/grade.frag", ReadText(dir_ / "shaders/grade.frag") + "\nthis is not glsl\n");
    struct Case {
        std::string arguments, messageStart;
    };
    const Case cases[] = {
        {"--project gone.project", "zelvane-capture: " + (dir_ / "gone.project").string() + ": cannot be read"},
        // A pipe in the source's place is refused at once: nothing would ever write it.
        {"--project pipe.project", "zelvane-capture: " + (dir_ / "pipe.project").string() + ": is not a regular file"},
        {"--project folder.project", "zelvane-capture: " + (dir_ / "folder.project").string() + ": is a folder"},
        {"--project broken.project", "zelvane-capture: " + (dir_ / "broken.project").string() + ":1: "},
        {"--shaders shaders", "zelvane-capture: " + (dir_ / "shaders/grade.frag").string() + ":"},
    };
    for (const Case& c : cases) {
        ToolResult result = Run("--beat 1 --size 64x48 --scale 0.125 --out x.png " + c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.err.rfind(c.messageStart, 0), 0u) << c.arguments << ": " << result.err;
        EXPECT_FALSE(fs::exists(dir_ / "x.png")) << c.arguments;
    }
}

TEST_F(CaptureTool, RendersTheWorkingCopyItIsGiven) {
    WriteText(dir_ / "same.project", ReadText(SourceDir / "show/show.project"));
    WriteText(dir_ / "dim.project", DimmedShow());
    const std::string frame = "--beat 40 --size 96x72 --scale 0.125" + ShowRoot();
    const std::string shaders = " --shaders '" + (SourceDir / "shaders").string() + "'";
    ASSERT_EQ(Run(frame + " --out builtin.png").exitCode, 0);
    ToolResult same = Run(frame + " --project same.project" + shaders + " --out same.png");
    ASSERT_EQ(same.exitCode, 0) << same.err;
    ToolResult dim = Run(frame + " --project dim.project --out dim.png");
    ASSERT_EQ(dim.exitCode, 0) << dim.err;
    // The tree's own sources compiled while the tool runs are the built-in show.
    EXPECT_EQ(ReadText(dir_ / "same.png"), ReadText(dir_ / "builtin.png"));
    EXPECT_NE(ReadText(dir_ / "dim.png"), ReadText(dir_ / "builtin.png"));
}
