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

TEST_F(CaptureTool, KeepsTheToolsConventionForBadArguments) {
    ExpectHelpAndVersion(ZELVANE_CAPTURE_TOOL, "zelvane-capture");
    ExpectRefusals(ZELVANE_CAPTURE_TOOL, "zelvane-capture",
                   {
                       {"", 2, "nothing to capture"},
                       {"--beat", 2, "--beat needs a value (B)"},
                       {"--beat soon", 2, "--beat 'soon': expected a number"},
                       {"--size 12 --beat 1", 2, "--size '12': expected WIDTHxHEIGHT"},
                       {"--beat 1 --fps -3", 2, "--fps '-3': expected a frame rate"},
                       {"--what", 2, "unknown option '--what' (see --help)"},
                       {"--beat 1 frame.png", 2, "unexpected argument 'frame.png'"},
                       {"--frames 2 --out x.png", 2, "--out 'x.png': a range writes a folder or an .mp4 file"},
                       {"--beat 1 --crop --size 1080x1920", 2, "--crop with --size 1080x1920"},
                   });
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
    ToolResult result = Run("--frames 3 --warmup 0 --size 160x120 --scale 0.25 --out shots");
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
    ToolResult missing = Run("--frames 2 --warmup 0 --size 160x120 --scale 0.25 --out clip.mp4", "PATH=/nonexistent ");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(LastLine(missing.err).find("ffmpeg is not installed"), std::string::npos) << missing.err;

    // An ffmpeg that refuses its work stands in for a broken encoder.
    fs::create_directories(dir_ / "bin");
    std::ofstream(dir_ / "bin" / "ffmpeg") << "#!/bin/sh\necho 'Unknown encoder libx264' >&2\nexit 1\n";
    fs::permissions(dir_ / "bin" / "ffmpeg", fs::perms::owner_all);
    ToolResult broken = Run("--frames 2 --warmup 0 --size 160x120 --scale 0.25 --out clip.mp4", "PATH=\"$PWD/bin:$PATH\" ");
    EXPECT_EQ(broken.exitCode, 1);
    std::string last = LastLine(broken.err);
    EXPECT_NE(last.find("the encoder (ffmpeg) exited with 1"), std::string::npos) << broken.err;
    EXPECT_NE(last.find("Unknown encoder libx264"), std::string::npos) << broken.err;
    EXPECT_FALSE(fs::exists(dir_ / "clip.mp4"));
}

