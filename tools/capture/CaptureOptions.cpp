/*
 * Turns the capture tool's parsed command line into a CaptureOptions. ReadCaptureOptions resets
 * the options and hands each option to ReadSwitch, then to ReadValue, which records in
 * OptionsGiven whether a frame clock, a range or an output was named. CheckCombination then
 * refuses conflicting or empty requests. Whether any range option appeared sets the mode, and
 * FinishRange or FinishFrame fills in the default output and checks its form. WarmupFrames,
 * WritesVideo and PictureRect derive values from the finished options, and ParseCaptureOptions
 * chains cli::ReadRun with the same reading for callers holding plain words.
 */
#include "tools/capture/CaptureOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "tools/common/CommandLine.h"
#include "tools/preview/PreviewScale.h"

namespace {

// Compared after beats or seconds are multiplied out, so the limit bounds the sample count, not
// the number typed.
constexpr double MaxClockSamples = 4294967295.0;  // the clock is an unsigned 32-bit count
// Upper bound for each side in --size; ParseSize also refuses sides below 1.
constexpr int32_t MaxSide = 16384;

// Accepts only text that strtod reads to its very end, so a trailing character as in '12x' fails.
// errno catches overflow such as '1e999', and isfinite refuses 'inf' and 'nan', which strtod
// accepts.
bool ParseNumber(const std::string& text, double& value) {
    // Without this, empty text would pass: strtod reads nothing and leaves end at the start, which
    // is also the end of an empty string.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

// A clock given in beats, or in seconds with an "s" suffix ("12.5s").
bool ParseClock(const std::string& text, double& samples) {
    // '12.5s' is stripped to '12.5' and multiplied by SampleRate. A lone 's' leaves an empty
    // number, which ParseNumber refuses.
    bool seconds = !text.empty() && text.back() == 's';
    double value;
    if (!ParseNumber(seconds ? text.substr(0, text.size() - 1) : text, value) || value < 0.0) return false;
    samples = value * (seconds ? SampleRate : SamplesPerBeat);
    return samples <= MaxClockSamples;
}

bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
    // Splits at the first 'x': '1920x1080' gives '1920' and '1080'. A height such as '1080x2'
    // keeps the second x and fails to parse.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    double w, h;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    // Whole numbers only, so '1920.5x1080' fails the floor test. The bounds are checked in double
    // before the cast, so the conversion to int32_t cannot overflow.
    if (w != std::floor(w) || h != std::floor(h) || w < 1 || h < 1 || w > MaxSide || h > MaxSide) return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

// The size test comes first so that compare never starts before the text's beginning.
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// The option table cli::Parse reads: each entry holds a name, a value placeholder (nullptr for a
// switch, the ones ReadSwitch handles) and help text.
const cli::Tool CaptureCommandLine{
    "zelvane-capture",
    "zelvane-capture --beat B | --time SECONDS [options]\nzelvane-capture [--from T] [--to T | --frames N] [options]",
    "Renders the show off screen at a clock it is given: one frame to a PNG file, or\n"
    "a range to numbered PNGs or an H.264 video. Run it where data/ is, or give --root.",
    {
        {"--beat", "B", "one frame: the frame at beat B"},
        {"--time", "SECONDS", "one frame: the frame at that many seconds"},
        {"--dump", nullptr, "print the value nodes' outputs at that clock as JSON\n"
                            "(no picture is written unless --out is given); with a\n"
                            "range, at its first frame, with the range's frame count"},
        {"--from", "T", "a range: first frame (default 0)"},
        {"--to", "T", "a range: stop before this clock (default and at most: the show's end)"},
        {"--frames", "N", "a range: write N frames instead of stopping at --to"},
        {"--first-frame", "N", "a range: start at its frame N (from 0), with that frame's clock\n"
                               "and number, so that pieces rendered apart join seamlessly"},
        {"--fps", "F", "frame rate of the range and of the warm-up (default 60)"},
        {"--warmup", "SECONDS", "show time rendered before the first written frame\n"
                                "(default: 24 frames, enough for the temporal effects)"},
        {"--size", "WxH", "display size (default 1920x1080)"},
        {"--scale", "F", "render the show's offscreen targets at F times their size,\n"
                         "above 0 and at most 1 (default 1: the sizes the show gives)"},
        {"--crop", nullptr, "write only the centred 4:3 picture (needs a display at least 4:3 wide)"},
        {"--out", "PATH", "a .png file for one frame (default frame.png); for a range\n"
                          "a folder of numbered PNGs (default frames) or an .mp4 file\n"
                          "(H.264 with data/music.ogg, needs ffmpeg)"},
        {"--root", "DIR", "the folder holding data/ (default: the current folder)"},
        {"--project", "FILE", "render this show source (a working copy of show/show.project)\n"
                              "instead of the built-in show"},
        {"--shaders", "DIR", "render with the shader stages assembled from this folder\n"
                             "(a working copy of shaders/) instead of the built-in ones"},
        {"--shader-logs", nullptr, "print the shader programs' compile and link logs"},
    },
    0,
    0,
    "Clocks of a range are beats, or seconds with an s suffix: 12.5s. Ctrl-C stops a range\n"
    "after the frame in hand and keeps what was written.\n",
};

int64_t WarmupFrames(const CaptureOptions& options) {
    if (options.warmupSeconds < 0.0) return DefaultWarmupFrames;
    // Seconds times fps, rounded up. The 1e-9 keeps a product that should be whole but lands a
    // hair above it, such as 24.000000000000004, from gaining a frame. --warmup 0 gives
    // ceil(-1e-9), which is 0: no warm-up.
    return static_cast<int64_t>(std::ceil(options.warmupSeconds * options.fps - 1e-9));
}

bool WritesVideo(const CaptureOptions& options) {
    // Only the .mp4 suffix decides. A single-frame run never writes video, and FinishFrame refuses
    // any output other than .png anyway.
    return options.mode == CaptureMode::Range && EndsWith(options.out, ".mp4");
}

PixelRect PictureRect(const CaptureOptions& options) {
    if (!options.crop) return {0, 0, options.width, options.height};
    // Where the final pass puts the picture: 4:3 at the display's height, centred.
    int32_t renderWidth = static_cast<int32_t>(int64_t{options.height} * 1440 / 1080);
    // For 1920x1080, renderWidth is 1440 and x is 240, so the picture spans columns 240 to 1680.
    // An odd leftover rounds down, toward the left.
    int32_t x = (options.width - renderWidth) / 2;
    // The clamps matter only on displays narrower than 4:3, where x is negative. CheckCombination
    // refuses those with --crop, so for checked options left is x and right is x + renderWidth.
    int32_t left = std::max(x, 0);
    int32_t right = std::min(x + renderWidth, options.width);
    return {left, 0, right - left, options.height};
}

namespace {

// Which kinds of option the command line gave.
struct OptionsGiven {
    // Set by --beat or --time; a second one of these is refused.
    bool frameClock = false;
    // Set by any of --from, --to, --frames or --first-frame, and on its own makes the run a range.
    bool range = false;
    // Separates a path the user gave from the default that FinishRange and FinishFrame fill in.
    bool out = false;
};

// Switches take no value. A false return hands the name to ReadValue, whose last branch treats any
// unmatched name as --root.
bool ReadSwitch(const std::string& name, CaptureOptions& options) {
    if (name == "--crop")
        options.crop = true;
    else if (name == "--dump")
        options.dump = true;
    else if (name == "--shader-logs")
        options.shaderLogs = true;
    else
        return false;
    return true;
}

// One option with a value into `options`; false with the reason in `error`.
bool ReadValue(const std::string& name, const std::string& value, CaptureOptions& options, OptionsGiven& given,
               std::string& error) {
    // Builds the one-line error naming both option and value. --fps 0 gives "--fps '0': expected a
    // frame rate above 0, at most 1000".
    auto bad = [&](const char* expected) {
        error = name + " '" + value + "': expected " + expected;
        return false;
    };
    double number;
    if (name == "--beat" || name == "--time") {
        // A second --beat or --time fails here, even one equal to the first.
        if (given.frameClock) return bad("only one of --beat and --time");
        if (!ParseNumber(value, number) || number < 0.0) return bad("a number, 0 or more");
        // --beat multiplies by SamplesPerBeat and --time by SampleRate. The limit test follows
        // because only the product can be held to the 32-bit count.
        options.startSamples = number * (name == "--beat" ? SamplesPerBeat : SampleRate);
        if (options.startSamples > MaxClockSamples) return bad("a clock within the 32-bit sample count");
        given.frameClock = true;
    } else if (name == "--from") {
        // --from and --to take the suffix form through ParseClock. A repeat of either overwrites
        // the earlier value without error.
        if (!ParseClock(value, options.startSamples)) return bad("beats, or seconds with an s suffix");
        given.range = true;
    } else if (name == "--to") {
        if (!ParseClock(value, options.endSamples)) return bad("beats, or seconds with an s suffix");
        given.range = true;
    } else if (name == "--frames") {
        // The floor test refuses fractions, and the 1e7 cap keeps the cast exact. A nonzero count
        // takes the place of --to when the range is measured.
        if (!ParseNumber(value, number) || number != std::floor(number) || number < 1 || number > 1e7)
            return bad("a whole number of frames, 1 or more");
        options.frameCount = static_cast<int64_t>(number);
        given.range = true;
    } else if (name == "--first-frame") {
        // Frame 0 is allowed here, unlike with --frames, since it is the range's own start.
        if (!ParseNumber(value, number) || number != std::floor(number) || number < 0 || number > 1e7)
            return bad("a whole frame number, 0 or more");
        options.firstFrame = static_cast<int64_t>(number);
        given.range = true;
    } else if (name == "--fps") {
        if (!ParseNumber(value, number) || number <= 0.0 || number > 1000.0) return bad("a frame rate above 0, at most 1000");
        options.fps = number;
    } else if (name == "--warmup") {
        if (!ParseNumber(value, number) || number < 0.0 || number > 60.0) return bad("seconds from 0 to 60");
        options.warmupSeconds = number;
    } else if (name == "--size") {
        // ParseSize writes width and height only once both pass, so a refused size leaves the
        // defaults in place.
        if (!ParseSize(value, options.width, options.height)) return bad("WIDTHxHEIGHT, each 1 to 16384");
    } else if (name == "--scale") {
        if (!ParseNumber(value, number) || !IsPreviewScale(number)) return bad("a scale above 0, at most 1");
        options.scale = number;
    } else if (name == "--out") {
        if (value.empty()) return bad("a path");
        options.out = value;
        given.out = true;
    } else if (name == "--project") {
        if (value.empty()) return bad("a show source file");
        options.project = value;
    } else if (name == "--shaders") {
        if (value.empty()) return bad("a folder");
        options.shaders = value;
    } else {
        // Any name not matched above lands here and is taken as --root. Of the table's names, only
        // --root can reach it.
        if (value.empty()) return bad("a folder");
        options.root = value;
    }
    return true;
}

// The options that only make sense together, once all are read.
bool CheckCombination(const CaptureOptions& options, const OptionsGiven& given, std::string& error) {
    // Checked once all options are read, so the order they were given in does not matter.
    if (given.frameClock && given.range) {
        error = "--beat/--time take one frame; --from/--to/--frames take a range: give one or the other";
        return false;
    }
    // --dump alone is allowed. It makes a single-frame run at clock 0 and, with no --out, writes
    // no picture.
    if (!given.frameClock && !given.range && !options.dump) {
        error = "nothing to capture: give --beat, --time or a range with --from/--to/--frames";
        return false;
    }
    // The player cuts the 4:3 picture at the sides on such a display, so
    // there is no whole 4:3 picture to keep. The width suggested is rounded
    // up, so that it passes this check itself.
    if (options.crop && int64_t{options.width} * 1080 < int64_t{options.height} * 1440) {
        // 4:3 wide means width × 1080 ≥ height × 1440, in integers. For 1000x1000 the suggestion
        // is (1000 × 1440 + 1079) / 1080 = 1334, and 1334 × 1080 = 1440720 ≥ 1440000, which
        // passes.
        error = "--crop with --size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                ": the display is narrower than 4:3 and cuts the picture; give a size at least 4:3 wide, such as " +
                std::to_string((int64_t{options.height} * 1440 + 1079) / 1080) + "x" + std::to_string(options.height);
        return false;
    }
    return true;
}

// A range's output, by default the folder "frames".
bool FinishRange(CaptureOptions& options, const OptionsGiven& given, std::string& error) {
    // A range's dump tells the frame count, so that scripts that split the
    // range into pieces count as the tool does; it draws nothing.
    if (options.dump && given.out) {
        error = "--dump with a range prints its frame count and writes no pictures: leave out --out";
        return false;
    }
    // Applies only when --frames was not given and --to was; without --to, endSamples stays
    // negative, meaning the show's end. Equal clocks are refused too, since they would hold no
    // frame.
    if (options.frameCount == 0 && options.endSamples >= 0.0 && options.endSamples <= options.startSamples) {
        error = "--to must come after --from";
        return false;
    }
    // A range dump without --out keeps out empty, which RunCapture reads as "draw no pictures".
    if (!given.out && !options.dump) options.out = "frames";
    // An empty out from a dump passes this test and the video test below, since neither suffix
    // matches.
    if (EndsWith(options.out, ".png")) {
        error = "--out '" + options.out + "': a range writes a folder or an .mp4 file";
        return false;
    }
    PixelRect picture = PictureRect(options);
    // The written rect is tested, not the display. --size 1920x1081 fails either way: uncropped
    // its height is odd, and cropped its width becomes 1081 × 1440 / 1080 = 1441.
    if (WritesVideo(options) && (picture.width % 2 != 0 || picture.height % 2 != 0)) {
        error = "H.264 needs an even picture size, this one is " + std::to_string(picture.width) + "x" +
                std::to_string(picture.height) + " (change --size)";
        return false;
    }
    return true;
}

// One frame's output, by default frame.png, or none with only --dump.
bool FinishFrame(CaptureOptions& options, const OptionsGiven& given, std::string& error) {
    // With --dump and no --out, out stays empty and no picture is written.
    if (!given.out && !options.dump) options.out = "frame.png";
    if (!options.out.empty() && !EndsWith(options.out, ".png")) {
        error = "--out '" + options.out + "': one frame is written as a .png file";
        return false;
    }
    return true;
}

}  // namespace

bool ReadCaptureOptions(const cli::Arguments& arguments, CaptureOptions& options, std::string& error) {
    // Resetting first means an earlier call's values never carry over. Each failure returns at the
    // first fault, leaving the options partly filled.
    options = CaptureOptions{};
    OptionsGiven given;
    for (const auto& [name, value] : arguments.options) {
        // Options are handled in the order given. ReadSwitch goes first, so a switch name never
        // falls through to ReadValue's --root branch.
        if (!ReadSwitch(name, options) && !ReadValue(name, value, options, given, error)) return false;
    }
    if (!CheckCombination(options, given, error)) return false;
    // Only a range option makes a range; a frame clock, or --dump alone, gives Frame.
    options.mode = given.range ? CaptureMode::Range : CaptureMode::Frame;
    return options.mode == CaptureMode::Range ? FinishRange(options, given, error)
                                              : FinishFrame(options, given, error);
}

bool ParseCaptureOptions(const std::vector<std::string>& words, CaptureOptions& options, std::string& error) {
    cli::Arguments arguments;
    // ReadRun checks the words against the table first, and && keeps ReadCaptureOptions from
    // running after a failed read.
    return cli::ReadRun(CaptureCommandLine, words, arguments, error) && ReadCaptureOptions(arguments, options, error);
}
