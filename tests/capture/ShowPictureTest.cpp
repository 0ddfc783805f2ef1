// Frames of the show itself, as the tool writes them.
#include "tests/capture/CaptureToolFixture.h"

#include <string>

TEST_F(CaptureTool, SameFrameTwiceGivesIdenticalFiles) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    for (const char* name : {"first.png", "second.png"}) {
        ToolResult result = Run(std::string("--beat 40 --warmup 0.04 --fps 50 --size 200x150 --crop --out ") + name +
                                ShowRoot());
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    std::string first = ReadText(dir_ / "first.png");
    EXPECT_GT(first.size(), 100u);
    EXPECT_TRUE(first == ReadText(dir_ / "second.png"));
}
