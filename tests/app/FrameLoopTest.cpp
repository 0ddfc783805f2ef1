#include "base/BeatTime.h"
#include "app/FrameLoop.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(FrameLoop, ShowEndsOnceTheClockReachesTheProjectLength) {
    struct Case {
        uint32_t samples;
        float length;
        bool continues;
    };
    for (const Case& c : {
             Case{0, 143.0f, true},
             Case{3603599, 143.0f, true},
             Case{3603600, 143.0f, false},  // exactly 143 beats: over
             Case{3603601, 143.0f, false},
             Case{0, 0.0f, false},
             // The clock is unsigned: read as signed this would be -1 and run forever.
             Case{0xFFFFFFFFu, 143.0f, false},
             Case{0x80000000u, 143.0f, false},
         }) {
        EXPECT_EQ(ShowContinuesAt(c.samples, c.length), c.continues) << c.samples << " at " << c.length;
    }
}

TEST(FrameLoop, BeatTimeIsSamplesOver25200) {
    EXPECT_EQ(BeatTimeFromClock(0), 0.0f);
    EXPECT_EQ(BeatTimeFromClock(25200), 1.0f);
    EXPECT_EQ(BeatTimeFromClock(44100), 1.75f);  // one second at 105 beats per minute
    EXPECT_EQ(BeatTimeFromClock(3603600), 143.0f);
}
