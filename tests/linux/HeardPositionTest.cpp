// The frame heard now, from the server's report: each line of the arithmetic
// against the case it is there for.
#include "platform/linux/HeardPosition.h"

#include <gtest/gtest.h>

namespace {

using platform::HeardFrames;
using platform::StreamReport;

struct HeardCase {
    const char* name;
    StreamReport report;
    bool paused;
    uint64_t heard;
};

void PrintTo(const HeardCase& c, std::ostream* out) { *out << c.name; }

class HeardPositionTest : public ::testing::TestWithParam<HeardCase> {};

TEST_P(HeardPositionTest, FromTheReport) {
    const HeardCase& c = GetParam();
    EXPECT_EQ(HeardFrames(c.report, c.paused), c.heard);
}

// Fields: read, sink holds, age, playing, copied when the report came.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeardPositionTest,
    ::testing::Values(
        // What the sink holds has been read but not heard yet.
        HeardCase{"ReadLessWhatTheSinkHolds", {44100, 8820, 0, true, 60000}, false, 35280},
        HeardCase{"CarriedOnSinceTheReport", {44100, 8820, 441, true, 60000}, false, 35721},
        // Not carried past what had been copied to the server when the report
        // came: the report was made before the sound stood, and a refill
        // written since must not count as heard.
        HeardCase{"NotPastWhatWasCopied", {44100, 0, 20000, true, 50000}, false, 50000},
        HeardCase{"ReportOlderThanTheCopiedFrames", {44100, 2205, 30000, true, 46305}, false, 46305},
        // A stream that ran dry plays out what the sink held, then stands at
        // what was read.
        HeardCase{"DryStreamPlaysOutTheSink", {44100, 2205, 1000, false, 60000}, false, 42895},
        HeardCase{"DryStreamStandsAtWhatWasRead", {44100, 2205, 30000, false, 60000}, false, 44100},
        // Corked, the sink handed back what it took ahead: read is heard.
        HeardCase{"PausedIsWhatWasRead", {44100, 2205, 30000, false, 60000}, true, 44100},
        HeardCase{"BeforeTheSinkPlayedAnything", {1000, 8820, 0, true, 60000}, false, 0},
        HeardCase{"FractionsOfAFrameAreNotHeardYet", {100, 0.5, 0.25, true, 60000}, false, 99}),
    [](const ::testing::TestParamInfo<HeardCase>& info) { return info.param.name; });

}  // namespace
