/*
 * Checks the capture tool's command-line parser: which mode and clock positions each option gives,
 * the defaults it fills in, and how the warmup and the 4:3 crop are derived. It also checks that
 * every bad argument is refused with a single line naming it. Positions are in samples, and the
 * expected values show a beat as 25200 samples and a second as 44100.
 */
#include "tools/capture/CaptureOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses arguments the test expects to be valid. On failure it records the error and still returns
// the options as ParseCaptureOptions left them, so the later checks fail as well.
CaptureOptions Parse(const std::vector<std::string>& arguments) {
    CaptureOptions options;
    std::string error;
    EXPECT_TRUE(ParseCaptureOptions(arguments, options, error)) << error;
    return options;
}

}  // namespace

// Beat 2 gives 2 × 25200 = 50400 samples, and 1.5 s gives 1.5 × 44100 = 66150. Without --out or
// --size, a frame goes to frame.png at 1920x1080.
TEST(CaptureOptions, OneFrameByBeatOrSeconds) {
    CaptureOptions byBeat = Parse({"--beat", "2"});
    EXPECT_EQ(byBeat.mode, CaptureMode::Frame);
    EXPECT_DOUBLE_EQ(byBeat.startSamples, 50400.0);
    EXPECT_EQ(byBeat.out, "frame.png");
    EXPECT_EQ(byBeat.width, 1920);
    EXPECT_EQ(byBeat.height, 1080);

    CaptureOptions bySeconds = Parse({"--time", "1.5", "--size", "800x600", "--out", "a.png"});
    EXPECT_DOUBLE_EQ(bySeconds.startSamples, 66150.0);
    EXPECT_EQ(bySeconds.width, 800);
    EXPECT_EQ(bySeconds.height, 600);
    EXPECT_EQ(bySeconds.out, "a.png");
}

// A --warmup in seconds is multiplied by the frame rate and rounded up. So 1 s at the default 60
// fps gives 60, 0.5 s at 30 fps gives 15, and 0.01 s at 60 fps is 0.6, which becomes 1. Without
// --warmup the count stays DefaultWarmupFrames whatever the fps.
TEST(CaptureOptions, WarmupIsTheMeasuredFrameCountOrTheSecondsGiven) {
    struct Case {
        std::vector<std::string> arguments;
        int64_t frames;
    };
    const Case cases[] = {
        {{"--beat", "2"}, DefaultWarmupFrames},
        {{"--beat", "2", "--fps", "30"}, DefaultWarmupFrames},  // history settles per frame, not per second
        {{"--beat", "2", "--warmup", "1"}, 60},
        {{"--beat", "2", "--warmup", "0.5", "--fps", "30"}, 15},
        {{"--beat", "2", "--warmup", "0.01"}, 1},  // rounded up to whole frames
        {{"--beat", "2", "--warmup", "0"}, 0},
    };
    // The last argument is streamed so that a failing case can be told apart from the others.
    for (const Case& c : cases) EXPECT_EQ(WarmupFrames(Parse(c.arguments)), c.frames) << c.arguments.back();
}

// Scale defaults to 1.0, and any value in (0, 1] passes through unchanged.
TEST(CaptureOptions, PreviewScaleIsAFractionUpToOne) {
    EXPECT_DOUBLE_EQ(Parse({"--beat", "2"}).scale, 1.0);
    for (double scale : {0.25, 0.5, 1.0, 0.001})
        EXPECT_DOUBLE_EQ(Parse({"--beat", "2", "--scale", std::to_string(scale)}).scale, scale);
}

// A bare number is a beat and an 's' suffix means seconds, so --from 4 is 4 × SamplesPerBeat and
// --to 10s is 10 × SampleRate. A range given without --out goes to the folder frames rather than
// to a video.
TEST(CaptureOptions, RangeClocksTakeBeatsOrSecondsWithSuffix) {
    CaptureOptions range = Parse({"--from", "4", "--to", "10s", "--fps", "30"});
    EXPECT_EQ(range.mode, CaptureMode::Range);
    EXPECT_DOUBLE_EQ(range.startSamples, 4 * SamplesPerBeat);
    EXPECT_DOUBLE_EQ(range.endSamples, 10 * SampleRate);
    EXPECT_DOUBLE_EQ(range.fps, 30.0);
    EXPECT_EQ(range.out, "frames");
    EXPECT_FALSE(WritesVideo(range));

    CaptureOptions video = Parse({"--frames", "3", "--out", "show.mp4"});
    EXPECT_EQ(video.frameCount, 3);
    EXPECT_DOUBLE_EQ(video.startSamples, 0.0);
    EXPECT_LT(video.endSamples, 0.0);  // the show's end
    EXPECT_TRUE(WritesVideo(video));

    // --first-frame is kept as given alongside --from and --frames, and the mode stays Range.
    CaptureOptions piece = Parse({"--from", "4", "--first-frame", "120", "--frames", "60"});
    EXPECT_EQ(piece.mode, CaptureMode::Range);
    EXPECT_EQ(piece.firstFrame, 120);
    EXPECT_DOUBLE_EQ(piece.startSamples, 4 * SamplesPerBeat);
}

// With --dump no output file is chosen unless --out names one. --shader-logs is accepted with
// --dump even when no clock is given.
TEST(CaptureOptions, DumpAloneWritesNoPicture) {
    CaptureOptions dump = Parse({"--dump", "--beat", "8"});
    EXPECT_TRUE(dump.dump);
    EXPECT_TRUE(dump.out.empty());
    EXPECT_EQ(Parse({"--dump", "--beat", "8", "--out", "x.png"}).out, "x.png");
    EXPECT_TRUE(Parse({"--dump", "--shader-logs"}).shaderLogs);
    // A range's dump tells its frame count and draws nothing.
    CaptureOptions range = Parse({"--dump", "--from", "40", "--to", "42"});
    EXPECT_EQ(range.mode, CaptureMode::Range);
    EXPECT_TRUE(range.out.empty());
}

// The crop is the widest 4:3 area at full height, centred. For 1920x1080 the width is 1080 × 4 / 3
// = 1440 at x = (1920 − 1440) / 2 = 240. For 800x450 it is 600 wide at x = 100. Sizes that are
// already 4:3 keep the whole frame.
TEST(CaptureOptions, CropKeepsTheCentredFourByThreePicture) {
    struct Case {
        const char* size;
        PixelRect expected;
    };
    const Case cases[] = {
        {"1920x1080", {240, 0, 1440, 1080}},
        {"1440x1080", {0, 0, 1440, 1080}},
        {"1200x900", {0, 0, 1200, 900}},
        {"800x450", {100, 0, 600, 450}},
    };
    for (const Case& c : cases) {
        PixelRect rect = PictureRect(Parse({"--beat", "0", "--crop", "--size", c.size}));
        EXPECT_EQ(rect.x, c.expected.x) << c.size;
        EXPECT_EQ(rect.width, c.expected.width) << c.size;
        EXPECT_EQ(rect.height, c.expected.height) << c.size;
    }
    // Without --crop the picture rectangle covers the whole size.
    PixelRect whole = PictureRect(Parse({"--beat", "0", "--size", "640x480"}));
    EXPECT_EQ(whole.width, 640);
    EXPECT_EQ(whole.height, 480);
}

// Every case must fail, with an error that contains the given phrase and has no newline.
TEST(CaptureOptions, BadArgumentsGiveOneLineNamingTheFault) {
    struct Case {
        std::vector<std::string> arguments;
        const char* mention;
    };
    // The suggested crop size rounds the 4:3 width up: 1024 × 4 / 3 ≈ 1365.3 becomes 1366, and 500
    // × 4 / 3 ≈ 666.7 becomes 667.
    const Case cases[] = {
        {{}, "nothing to capture"},
        {{"--beat"}, "--beat needs a value"},
        {{"--beat", "abc"}, "--beat 'abc'"},
        {{"--beat", "-1"}, "--beat '-1'"},
        {{"--beat", "nan"}, "--beat 'nan'"},
        {{"--time", "1e12"}, "--time '1e12'"},
        {{"--beat", "1", "--time", "1"}, "only one of"},
        {{"--beat", "1", "--frames", "3"}, "one or the other"},
        {{"--from", "2x"}, "--from '2x'"},
        {{"--from", "8", "--to", "4"}, "--to must come after --from"},
        {{"--frames", "0"}, "--frames '0'"},
        {{"--frames", "2.5"}, "--frames '2.5'"},
        {{"--first-frame", "-1"}, "--first-frame '-1'"},
        {{"--first-frame", "1.5"}, "--first-frame '1.5'"},
        {{"--beat", "1", "--first-frame", "2"}, "one or the other"},
        {{"--beat", "1", "--fps", "0"}, "--fps '0'"},
        {{"--beat", "1", "--warmup", "-1"}, "--warmup '-1'"},
        {{"--beat", "1", "--size", "1920"}, "--size '1920'"},
        {{"--beat", "1", "--size", "0x10"}, "--size '0x10'"},
        {{"--beat", "1", "--size", "20000x10"}, "--size '20000x10'"},
        {{"--beat", "1", "--scale", "0"}, "--scale '0'"},
        {{"--beat", "1", "--scale", "-0.5"}, "--scale '-0.5'"},
        {{"--beat", "1", "--scale", "nan"}, "--scale 'nan'"},
        {{"--beat", "1", "--scale", "inf"}, "--scale 'inf'"},
        {{"--beat", "1", "--scale", "1.5"}, "--scale '1.5'"},
        {{"--beat", "1", "--scale", "half"}, "--scale 'half'"},
        {{"--beat", "1", "--out", "a.mp4"}, "one frame is written as a .png"},
        {{"--frames", "2", "--out", "a.png"}, "a range writes a folder or an .mp4"},
        {{"--frames", "2", "--out", "a.mp4", "--size", "641x480"}, "even picture size"},
        {{"--from", "0", "--dump", "--out", "shots"}, "--dump with a range prints its frame count and writes no pictures"},
        {{"--beat", "1", "--colour"}, "unknown option '--colour'"},
        {{"--beat", "1", "extra"}, "unexpected argument 'extra'"},
        {{"--beat", "1", "--crop", "--size", "1080x1080"}, "--crop with --size 1080x1080: the display is narrower than 4:3"},
        {{"--beat", "1", "--crop", "--size", "1280x1024"}, "such as 1366x1024"},
        {{"--beat", "1", "--crop", "--size", "100x500"}, "such as 667x500"},
        {{"--beat", "1", "--crop=yes"}, "--crop takes no value"},
    };
    for (const Case& c : cases) {
        CaptureOptions options;
        std::string error;
        EXPECT_FALSE(ParseCaptureOptions(c.arguments, options, error)) << c.mention;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}
