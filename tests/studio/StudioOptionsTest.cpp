#include "tools/studio/StudioOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(StudioOptions, ReadsWhatItIsGiven) {
    StudioOptions options;
    std::string error;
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

TEST(StudioOptions, RefusesWithOneLineNamingTheArgument) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--beat", "-1"}, "--beat needs a beat, 0 or more"},
        {{"--beat", "x"}, "--beat needs a beat, 0 or more"},
        {{"--beat"}, "--beat needs a value"},
        {{"--scale", "0"}, "--scale needs a scale above 0, at most 1"},
        {{"--scale", "1.5"}, "--scale needs a scale above 0, at most 1"},
        {{"--loop", "40:32"}, "--loop needs A:B, beats with A before B"},
        {{"--loop", "32"}, "--loop needs A:B, beats with A before B"},
        {{"--size", "10x10"}, "--size needs WxH, whole pixels from 64x48 to 8192x8192"},
        {{"--frobnicate"}, "unknown argument --frobnicate"},
        {{"a.project", "b.project"}, "unknown argument b.project"},
    };
    for (const auto& [arguments, expected] : cases) {
        StudioOptions options;
        std::string error;
        EXPECT_FALSE(ParseStudioOptions(arguments, options, error)) << expected;
        EXPECT_EQ(error, expected);
    }
}
