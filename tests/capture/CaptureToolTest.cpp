// The tool run as a user runs it: arguments, exit codes, files written.
#include "tests/capture/CaptureToolFixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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
    ToolResult missing = Run("--frames 2 --warmup 0 --size 160x120 --scale 0.25 --out clip.mp4", "PATH=/nonexistent ");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(LastLine(missing.err).find("ffmpeg is not installed"), std::string::npos) << missing.err;

    // ffmpeg stand-ins: one refuses its work, one takes every frame and then
    // fails to write the file's index yet exits 0, as ffmpeg does on a full
    // disk, and one does so without a word, as when its log cannot be written
    // either. None may touch the video that was there before.
    fs::create_directories(dir_ / "bin");
    std::ofstream(dir_ / "clip.mp4") << "keep";
    const struct {
        const char* script;
        const char* cause;
    } encoders[] = {
        {"echo 'Unknown encoder libx264' >&2\nexit 1", "the encoder (ffmpeg) exited with 1 writing "},
        {"cat >/dev/null\necho 'Error writing trailer: No space left on device' >&2\nexit 0",
         "the encoder (ffmpeg) reported an error writing "},
        // The disk and /tmp both full: no index, no error line, exit 0.
        {"cat >/dev/null\nexit 0", "the encoder (ffmpeg) wrote a video cut short to "},
    };
    for (const auto& encoder : encoders) {
        std::ofstream(dir_ / "bin" / "ffmpeg") << "#!/bin/sh\n" << encoder.script << "\n";
        fs::permissions(dir_ / "bin" / "ffmpeg", fs::perms::owner_all);
        ToolResult broken = Run("--frames 2 --warmup 0 --size 160x120 --scale 0.25 --out clip.mp4", "PATH=\"$PWD/bin:$PATH\" ");
        EXPECT_EQ(broken.exitCode, 1);
        std::string last = LastLine(broken.err);
        EXPECT_NE(last.find(encoder.cause), std::string::npos) << broken.err;
        EXPECT_NE(last.find("clip.mp4: "), std::string::npos) << broken.err;
        EXPECT_EQ(ReadText(dir_ / "clip.mp4"), "keep");
    }
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"bin", "clip.mp4", "data"}));

    // A folder is not a video's name, and stays as it was.
    fs::create_directories(dir_ / "folder.mp4");
    ToolResult folder = Run("--frames 2 --warmup 0 --size 160x120 --out folder.mp4");
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(LastLine(folder.err).find("folder.mp4 is a folder: a video needs a file name"), std::string::npos)
        << folder.err;
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.mp4"));
}

// Pictures and printed values that do not reach their file are failures that
// name the file and the cause, never "wrote".
TEST_F(CaptureTool, WriteFaultsAreOneLineErrors) {
    fs::create_symlink("/dev/full", dir_ / "full.png");
    fs::create_directories(dir_ / "shots");
    fs::create_symlink("/dev/full", dir_ / "shots" / "frame_00001.png");
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--beat 0 --warmup 0 --size 64x48 --scale 0.05 --out full.png", "full.png: No space left on device"},
        {"--frames 3 --warmup 0 --size 64x48 --scale 0.05 --out shots", "frame_00001.png: No space left on device"},
        {"--beat 0 --warmup 0 --size 64x48 --dump >/dev/full", "cannot write to standard output: No space left on device"},
    };
    for (const auto& c : cases) {
        ToolResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments;
        EXPECT_NE(LastLine(result.err).find(c.message), std::string::npos) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.err.find("wrote"), std::string::npos) << result.err;
    }
}


// A full disk, with /tmp full too (one disk on the machine), in a mount
// namespace of the test's own: a video, a still and a range of PNGs each
// fail with exit 1, and the file that was there before stays as it was, with
// nothing of the tool's left beside it. Needs root (mounts); skipped otherwise.
TEST_F(CaptureTool, AFullDiskNeverReplacesWhatWasThere) {
    if (std::system("ffprobe -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
    if (RunSplit("unshare -m true").exitCode != 0) GTEST_SKIP() << "no mount namespace (needs root)";
    // Outside /tmp, which the namespace covers.
    const fs::path here = fs::current_path() / ("full-disk-" + std::to_string(::getpid()));
    fs::remove_all(here);
    fs::create_directories(here / "data");
    fs::create_directories(here / "disk");
    const struct {
        const char* arguments;
        const char* old;  // the file there before, relative to disk/
    } cases[] = {
        {"--frames 30 --warmup 0 --size 64x48 --scale 0.05 --out disk/clip.mp4", "clip.mp4"},
        {"--beat 40 --warmup 0 --size 64x48 --scale 0.05 --out disk/look.png", "look.png"},
        {"--frames 2 --warmup 0 --size 64x48 --scale 0.05 --out disk/shots", "shots/frame_00000.png"},
    };
    for (const auto& c : cases) {
        // The old file, then the disk filled to its last byte.
        const std::string script =
            "cd '" + here.string() + "' && mount -t tmpfs -o size=100k tmpfs /tmp && "
            "(dd if=/dev/zero of=/tmp/fill bs=4k count=100 2>/dev/null; true) && "
            "mount -t tmpfs -o size=64k tmpfs disk && mkdir -p disk/shots && echo keep >disk/" + c.old + " && "
            "(dd if=/dev/zero of=disk/fill bs=1k count=100 2>/dev/null; true) && "
            "'" ZELVANE_CAPTURE_TOOL "' " + c.arguments + " 2>&1; echo \"exit $?\"; "
            "cat disk/" + c.old + "; rm disk/fill; ls -A disk disk/shots\n";
        std::ofstream(here / "full-disk.sh") << script;
        ToolResult result = RunSplit("unshare -m sh '" + (here / "full-disk.sh").string() + "'");
        const std::string& out = result.out;
        EXPECT_NE(out.find("\nexit 1\nkeep\n"), std::string::npos) << c.arguments << ":\n" << out << result.err;
        EXPECT_EQ(out.find("wrote"), std::string::npos) << out;
        // The listing: the old file alone (and the shots folder).
        const std::string listing = out.substr(out.find("keep\n") + 5);
        EXPECT_EQ(listing.find("partial"), std::string::npos) << c.arguments << ": " << listing;
        EXPECT_EQ(listing.find("log"), std::string::npos) << c.arguments << ": " << listing;
    }
    fs::remove_all(here);
}
