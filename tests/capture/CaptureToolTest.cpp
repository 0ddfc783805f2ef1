// The tool run as a user runs it: arguments, exit codes, files written.
#include "tests/capture/CaptureToolFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

TEST_F(CaptureTool, BadArgumentsExitNonZeroWithOneLine) {
    const char* cases[] = {"", "--beat", "--beat soon", "--size 12", "--beat 1 --fps -3", "--what",
                           "--frames 2 --out x.png", "--beat 1 --scale 0", "--beat 1 --scale 2"};
    for (const char* arguments : cases) {
        ToolResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments;
        EXPECT_EQ(LineCount(result.err), 1) << arguments << ": " << result.err;
        EXPECT_EQ(result.err.rfind("zelvane-capture: ", 0), 0u) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

TEST_F(CaptureTool, HelpGoesToStandardOutput) {
    ToolResult result = Run("--help");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("--beat"), std::string::npos);
    EXPECT_TRUE(result.err.empty());
}

TEST_F(CaptureTool, MissingDataDirectoryIsOneLineError) {
    fs::remove_all(dir_ / "data");
    ToolResult result = Run("--beat 0 --out x.png");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(LineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("no data directory"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

TEST_F(CaptureTool, ThreeFrameRangeMakesThreeNumberedFiles) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    ToolResult result = Run("--frames 3 --warmup 0 --size 160x120 --out shots");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_ / "shots"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame_00000.png", "frame_00001.png", "frame_00002.png"}));
    EXPECT_NE(result.err.find("frame 3/3"), std::string::npos) << result.err;
}

std::string LastLine(const std::string& text) {
    size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
}

TEST_F(CaptureTool, VideoWithoutAnEncoderOrWithAFailingOneIsAnError) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    ToolResult missing = Run("--frames 2 --warmup 0 --size 160x120 --out clip.mp4", "PATH=/nonexistent ");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(LastLine(missing.err).find("ffmpeg is not installed"), std::string::npos) << missing.err;

    // An ffmpeg that refuses its work stands in for a broken encoder.
    fs::create_directories(dir_ / "bin");
    std::ofstream(dir_ / "bin" / "ffmpeg") << "#!/bin/sh\necho 'Unknown encoder libx264' >&2\nexit 1\n";
    fs::permissions(dir_ / "bin" / "ffmpeg", fs::perms::owner_all);
    ToolResult broken = Run("--frames 2 --warmup 0 --size 160x120 --out clip.mp4", "PATH=\"$PWD/bin:$PATH\" ");
    EXPECT_EQ(broken.exitCode, 1);
    std::string last = LastLine(broken.err);
    EXPECT_NE(last.find("the encoder (ffmpeg) exited with 1"), std::string::npos) << broken.err;
    EXPECT_NE(last.find("Unknown encoder libx264"), std::string::npos) << broken.err;
    EXPECT_FALSE(fs::exists(dir_ / "clip.mp4"));
}

