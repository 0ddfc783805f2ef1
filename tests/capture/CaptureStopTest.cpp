// A range stopped by Ctrl-C or SIGTERM, ranges that run past the show, and a
// music file the player would play silently.
#include "tests/capture/CaptureToolFixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The tool started in the background, its standard error going to a file.
class BackgroundCapture {
public:
    BackgroundCapture(const fs::path& dir, const std::vector<std::string>& arguments) : err_(dir / "stderr.txt") {
        // An earlier run's text would satisfy waitFor before this run has
        // written a line (the child empties the file only once it runs).
        fs::remove(err_);
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            std::FILE* err = std::freopen(err_.c_str(), "w", stderr);
            std::FILE* out = std::freopen("/dev/null", "w", stdout);
            if (!err || !out) _exit(126);
            std::vector<char*> argv{const_cast<char*>(ZELVANE_CAPTURE_TOOL)};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }

    ~BackgroundCapture() {
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Waits until standard error matches `pattern`; false when the tool ended first.
    bool waitFor(const std::string& pattern) {
        std::regex wanted(pattern);
        for (;;) {
            if (std::regex_search(err(), wanted)) return true;
            if (waitpid(pid_, &status_, WNOHANG) == pid_) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // Sends `signal` and waits for the tool's end; its wait status.
    int stop(int signal) {
        kill(pid_, signal);
        waitpid(pid_, &status_, 0);
        return status_;
    }

    std::string err() const { return ReadText(err_); }

private:
    fs::path err_;
    pid_t pid_ = -1;
    int status_ = -1;
};

bool HaveFfmpeg() { return std::system("ffmpeg -version >/dev/null 2>&1") == 0; }

// What ffprobe sees in a file: "video 3" per stream, with its frame count.
std::string Streams(const fs::path& file) {
    std::string command = "ffprobe -v error -count_frames -show_entries stream=codec_type,nb_read_frames "
                          "-of csv=p=0 '" + file.string() + "' 2>&1";
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        pclose(pipe);
    }
    return text;
}

}  // namespace

TEST_F(CaptureTool, InterruptedVideoIsFinishedWithTheFramesWritten) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "no ffmpeg";
    BackgroundCapture capture(dir_, {"--from", "0", "--frames", "1000", "--warmup", "0", "--size", "64x48", "--scale", "0.05",
                                     "--out", "clip.mp4"});
    // "frame N/1000" with N from 1 on: at least one frame went to the encoder.
    ASSERT_TRUE(capture.waitFor("frame [1-9][0-9]*/1000")) << capture.err();
    int status = capture.stop(SIGINT);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << capture.err();

    std::smatch match;
    std::string err = capture.err();
    ASSERT_TRUE(std::regex_search(err, match, std::regex("zelvane-capture: stopped by SIGINT after ([0-9]+) of 1000 "
                                                         "frames: .*clip.mp4 is finished and plays those frames\n$")))
        << err;
    EXPECT_EQ(Streams(dir_ / "clip.mp4"), "video," + match[1].str() + "\n");
}

TEST_F(CaptureTool, StopBeforeTheFirstFrameLeavesNoVideo) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "no ffmpeg";
    // Ten seconds of warm-up (600 frames) keep the first written frame far off.
    // The video that was there before is kept, and nothing of the tool's own
    // is left: no partial video, no encoder log. A closed terminal (SIGHUP)
    // stops it as SIGTERM does.
    std::ofstream(dir_ / "clip.mp4") << "keep";
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
        BackgroundCapture capture(dir_, {"--from", "20", "--frames", "1000", "--warmup", "10", "--size", "64x48",
                                         "--scale", "0.05", "--out", "clip.mp4"});
        // The note comes once the encoder runs, before the warm-up starts.
        ASSERT_TRUE(capture.waitFor("the video will be silent")) << capture.err();
        int status = capture.stop(signal);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << name << ": " << capture.err();
        std::string err = capture.err();
        EXPECT_NE(err.find(std::string("zelvane-capture: stopped by ") + name + " after 0 of 1000 frames: no video written\n"),
                  std::string::npos)
            << err;
        EXPECT_EQ(ReadText(dir_ / "clip.mp4"), "keep");
        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"clip.mp4", "data", "stderr.txt"})) << name;
    }
}

TEST_F(CaptureTool, RangesEndAtTheShowsEnd) {
    // 0.1 beat before the end at 10 frames per second holds one frame.
    ToolResult past = Run("--from 142.9 --to 9999 --fps 10 --warmup 0 --size 64x48 --scale 0.05 --out shots");
    EXPECT_EQ(past.exitCode, 0) << past.err;
    EXPECT_EQ(past.err.rfind("zelvane-capture: --to beat 9999 is past the show's end at beat 143: the range stops there\n", 0),
              0u)
        << past.err;
    EXPECT_TRUE(fs::exists(dir_ / "shots" / "frame_00000.png"));
    EXPECT_FALSE(fs::exists(dir_ / "shots" / "frame_00001.png"));

    ToolResult after = Run("--from 200 --warmup 0 --size 64x48 --scale 0.05 --out late");
    EXPECT_EQ(after.exitCode, 1);
    EXPECT_EQ(after.err, "zelvane-capture: the range holds no frame: the show ends at beat 143\n");
}

TEST_F(CaptureTool, MusicThePlayerCannotDecodeGivesASilentVideo) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "no ffmpeg";
    std::ofstream(dir_ / "data" / "music.ogg") << "OggS but not really a Vorbis stream";
    ToolResult result = Run("--frames 1 --warmup 0 --size 64x48 --scale 0.05 --out clip.mp4");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.rfind("zelvane-capture: data/music.ogg does not decode as Ogg Vorbis", 0), 0u) << result.err;
    EXPECT_EQ(Streams(dir_ / "clip.mp4"), "video,1\n");

    // A named pipe is named as what it is, not as a missing file.
    fs::remove(dir_ / "data" / "music.ogg");
    ASSERT_EQ(mkfifo((dir_ / "data" / "music.ogg").c_str(), 0600), 0);
    result = Run("--frames 1 --warmup 0 --size 64x48 --scale 0.05 --out clip.mp4");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.rfind("zelvane-capture: data/music.ogg: not a regular file, the video will be silent", 0), 0u)
        << result.err;
}
