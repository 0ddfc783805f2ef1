#include "tools/common/FrameSchedule.h"

#include <gtest/gtest.h>

#include "base/SampleRate.h"

namespace {

constexpr uint32_t SamplesPerFrame = SampleRate / 60;  // at 60 frames a second: 735

}  // namespace

TEST(FrameSchedule, WarmupPrecedesTheFirstFrameAtTheSameRate) {
    FrameSchedule schedule = BuildFrameSchedule(100000.0, 3, 60.0, 3);
    ASSERT_EQ(schedule.warmup.size(), 3u);
    EXPECT_EQ(schedule.warmup[0], 100000u - 3 * SamplesPerFrame);
    EXPECT_EQ(schedule.warmup[2], 100000u - SamplesPerFrame);
    ASSERT_EQ(schedule.written.size(), 3u);
    EXPECT_EQ(schedule.written[0], 100000u);
    EXPECT_EQ(schedule.written[2], 100000u + 2 * SamplesPerFrame);
}

TEST(FrameSchedule, WarmupStopsAtTheShowStartAndNeverVanishes) {
    // Clocks before the show's start repeat clock 0 instead of wrapping round
    // the unsigned sample count.
    FrameSchedule atStart = BuildFrameSchedule(1000.0, 1, 30.0, 30);
    ASSERT_EQ(atStart.warmup.size(), 30u);
    EXPECT_EQ(atStart.warmup.front(), 0u);
    EXPECT_EQ(atStart.warmup.back(), 0u);

    // The graph's first frame only fills its output node, so one frame always goes first.
    EXPECT_EQ(BuildFrameSchedule(5000.0, 1, 60.0, 0).warmup.size(), 1u);
}

TEST(FrameSchedule, RangeEndIsExclusive) {
    EXPECT_EQ(FramesBetween(0.0, SampleRate, 60.0), 60);
    EXPECT_EQ(FramesBetween(0.0, SampleRate + 1.0, 60.0), 61);
    EXPECT_EQ(FramesBetween(0.0, 3 * SamplesPerFrame, 60.0), 3);  // 0.05 s: frames at 0, 1/60 and 2/60
    EXPECT_EQ(FramesBetween(10.0, 10.0, 60.0), 0);
}

TEST(FrameSchedule, PiecesOfARangeHaveTheWholeRangesClocks) {
    // At 24 fps a period is 1837.5 samples, so rounding has to come out the
    // same way in both; the piece's warm-up is the whole range's frames before it.
    FrameSchedule whole = BuildFrameSchedule(1000.0, 10, 24.0, 3);
    FrameSchedule piece = BuildFrameSchedule(1000.0, 4, 24.0, 3, 6);
    ASSERT_EQ(piece.written.size(), 4u);
    for (size_t j = 0; j < 4; ++j) EXPECT_EQ(piece.written[j], whole.written[6 + j]) << j;
    ASSERT_EQ(piece.warmup.size(), 3u);
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(piece.warmup[j], whole.written[3 + j]) << j;
    // The first piece is the whole range's start.
    EXPECT_EQ(BuildFrameSchedule(1000.0, 4, 24.0, 3, 0).warmup, whole.warmup);
}
