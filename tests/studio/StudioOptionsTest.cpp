/*
 * Checks ParseStudioOptions against a full set of options, its defaults, the --name=VALUE form and
 * the "--" separator. It also checks that each bad argument is refused with one exact error line,
 * and that cli::Usage lists every option and the key help. Every test starts from a fresh
 * StudioOptions, so results never carry over between tests.
 */
#include "tools/studio/StudioOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(StudioOptions, ReadsWhatItIsGiven) {
    StudioOptions options;
    std::string error;
    // --loop 32:40 splits at the colon into loopIn 32 and loopOut 40, and --size 640x480 splits at
    // the x into width and height. The one argument without a leading dash becomes the show.
    ASSERT_TRUE(ParseStudioOptions({"--beat", "48.5", "--paused", "--scale", "0.125", "--loop", "32:40", "--size",
                                    "640x480", "--shaders", "s", "--root", "r", "my.project"},
                                   options, error))
        << error;
    EXPECT_EQ(options.beat, 48.5);
    EXPECT_TRUE(options.paused);
    EXPECT_EQ(options.scale, 0.125);
    EXPECT_EQ(options.loopIn, 32.0);
    EXPECT_EQ(options.loopOut, 40.0);
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.shaders, "s");
    EXPECT_EQ(options.root, "r");
    EXPECT_EQ(options.show, "my.project");
}

TEST(StudioOptions, DefaultsAndTheOtherSpellings) {
    StudioOptions defaults;
    std::string error;
    // An empty argument list still succeeds and leaves every field at its default.
    ASSERT_TRUE(ParseStudioOptions({}, defaults, error)) << error;
    EXPECT_EQ(defaults.show, "show/show.project");
    EXPECT_EQ(defaults.scale, 0.25);
    // With no --loop given, loopIn stays below zero.
    EXPECT_LT(defaults.loopIn, 0.0);
    EXPECT_FALSE(defaults.paused);

    // --name=VALUE, and a show whose name starts with a dash after "--".
    StudioOptions options;
    // After "--" each argument is taken as the show, so "-odd.project" is not read as an option.
    ASSERT_TRUE(ParseStudioOptions({"--beat=8", "--size=800x600", "--", "-odd.project"}, options, error)) << error;
    EXPECT_EQ(options.beat, 8.0);
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    EXPECT_EQ(options.show, "-odd.project");
}

TEST(StudioOptions, RefusesWithOneLineNamingTheArgument) {
    // Values are checked for range as well as form, so -1 and 1e999 (beyond any finite floating
    // value) are refused with the same message as "x". A size of 10x10 is refused because it is
    // below 64x48. The last case shows --help is not accepted here at all.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--beat", "-1"}, "--beat '-1': expected a beat, 0 or more"},
        {{"--beat", "x"}, "--beat 'x': expected a beat, 0 or more"},
        {{"--beat", "1e999"}, "--beat '1e999': expected a beat, 0 or more"},
        {{"--beat"}, "--beat needs a value (B)"},
        {{"--scale", "0"}, "--scale '0': expected a scale above 0, at most 1"},
        {{"--scale", "1.5"}, "--scale '1.5': expected a scale above 0, at most 1"},
        {{"--loop", "40:32"}, "--loop '40:32': expected A:B, beats with A before B"},
        {{"--loop", "32"}, "--loop '32': expected A:B, beats with A before B"},
        {{"--size", "10x10"}, "--size '10x10': expected WxH, whole pixels from 64x48 to 8192x8192"},
        {{"--size", "640.5x480"}, "--size '640.5x480': expected WxH, whole pixels from 64x48 to 8192x8192"},
        {{"--root", ""}, "--root '': expected a folder"},
        {{"--shaders="}, "--shaders '': expected a folder"},
        {{""}, "SHOW '': expected a path"},
        {{"--paused=yes"}, "--paused takes no value"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"a.project", "b.project"}, "unexpected argument 'b.project'"},
        {{"--help"}, "--help and --version are answered before options are read"},
    };
    // A fresh options object per case keeps one refusal from affecting the next.
    for (const auto& [arguments, expected] : cases) {
        StudioOptions options;
        std::string error;
        EXPECT_FALSE(ParseStudioOptions(arguments, options, error)) << expected;
        EXPECT_EQ(error, expected);
    }
}

TEST(StudioOptions, UsageListsEveryOptionAndTheKeys) {
    // Each option must appear with its value placeholder, such as "--loop A:B", and the whole
    // StudioKeys() text must appear unchanged.
    const std::string usage = cli::Usage(StudioCommandLine);
    for (const char* word : {"SHOW", "--beat B", "--paused", "--scale F", "--loop A:B", "--size WxH", "--root DIR",
                             "--shaders DIR", "--help", "--version"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    EXPECT_NE(usage.find(StudioKeys()), std::string::npos) << usage;
}
