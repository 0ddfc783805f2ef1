// A click on the ruler seeks to the beat the maker aimed at: on the quarter-
// beat grid as drags are, free with Shift, never outside the show.
#include <gtest/gtest.h>

#include "tools/studio/Timeline.h"

TEST(TimelineClick, LandsOnTheQuarterBeatGridUnlessFree) {
    // Beats 64 to 112 over pixels 200 to 1160: 20 pixels to the beat.
    const float left = 200, right = 1160;
    const double from = 64, to = 112, length = 143;
    struct Case {
        float x;
        bool free;
        double beat;
    };
    const Case cases[] = {
        {679.14f, false, 88.0},   // 87.957, a pixel short of beat 88
        {680.86f, false, 88.0},   // 88.043, a pixel past it
        {684.0f, false, 88.25},   // 88.2
        {676.5f, false, 87.75},   // 87.825
        {679.14f, true, 87.957},  // Shift: where the pointer is
        {1160.0f, false, 112.0},
    };
    for (const Case& c : cases) {
        const double beat = ClickedBeat(c.x, left, right, from, to, c.free, length);
        if (c.free) EXPECT_NEAR(beat, c.beat, 0.001) << c.x;
        else EXPECT_EQ(beat, c.beat) << c.x;
    }
    // A view panned before the start or past the end seeks to the show's ends.
    EXPECT_EQ(ClickedBeat(201.0f, left, right, -10, 38, false, length), 0.0);
    EXPECT_EQ(ClickedBeat(1160.0f, left, right, 120, 168, false, length), 143.0);
}
