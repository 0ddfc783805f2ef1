#pragma once
// What one run of the capture tool is asked to do, read from its command line.
#include <cstdint>
#include <string>
#include <vector>

#include "base/BeatTime.h"
#include "tools/common/CommandLine.h"
#include "tools/common/ShowWarmup.h"

enum class CaptureMode { Frame, Range };

struct CaptureOptions {
    CaptureMode mode = CaptureMode::Frame;
    // The music clock, in sample frames, of the frame or of the range's first frame.
    double startSamples = 0.0;
    // Range only: the clock the range stops before; negative means the show's end.
    double endSamples = -1.0;
    // Range only: the number of frames when given directly; 0 means from endSamples.
    int64_t frameCount = 0;
    // Range only: the first frame written, counted from startSamples at fps.
    // Its clock and frame number are those it has in the whole range, so
    // pieces of a range rendered apart join into the range rendered whole.
    int64_t firstFrame = 0;
    double fps = 60.0;
    // Show time rendered before the first written frame, so that the temporal
    // passes have the history they would have in the player; negative means
    // DefaultWarmupFrames frames.
    double warmupSeconds = -1.0;
    int32_t width = 1920;
    int32_t height = 1080;
    // The Project's offscreen targets are made at this fraction of their size.
    double scale = 1.0;
    bool crop = false;
    bool dump = false;
    bool shaderLogs = false;
    // A .png file for one frame, a folder or an .mp4 file for a range; empty
    // with --dump means no picture at all.
    std::string out;
    // The folder the player would run in: the one holding data/.
    std::string root = ".";
    // A show source and a shader folder to render instead of the built-in
    // ones; empty: built in. Named relative to where the tool was started.
    std::string project;
    std::string shaders;
};

// Warm-up frames when --warmup is not given: enough for the temporal passes
// to settle (docs/capture.md gives the measurement).
constexpr int64_t DefaultWarmupFrames = ShowWarmupFrames;

// The tool's options and usage text, for cli::Parse.
extern const cli::Tool CaptureCommandLine;

// Turns the options cli::Parse read into what the run does. On failure
// returns false and sets `error` to one line naming the argument at fault.
bool ReadCaptureOptions(const cli::Arguments& arguments, CaptureOptions& options, std::string& error);

// Both steps on the words after the program name (for tests); --help and
// --version, which the tool answers before this, count as a failure here.
bool ParseCaptureOptions(const std::vector<std::string>& words, CaptureOptions& options, std::string& error);

// The frames rendered before the first written one: --warmup seconds at the
// frame rate, rounded up, or DefaultWarmupFrames.
int64_t WarmupFrames(const CaptureOptions& options);

// True when the range goes to one H.264 video rather than to pictures.
bool WritesVideo(const CaptureOptions& options);

struct PixelRect {
    int32_t x, y, width, height;
};
// The part of the window that is written: all of it, or with --crop the
// centred 4:3 picture (refused on displays narrower than 4:3).
PixelRect PictureRect(const CaptureOptions& options);
