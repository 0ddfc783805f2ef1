/*
 * Tests Transport on a 143-beat show whose section starts are the listed beats. Seeks by beat,
 * bar, section and frame land on the grid, stay within 0..End and move the anchor with them.
 * Follow advances by the samples heard, goes round a valid loop and pauses at the end. TogglePlay
 * at the end starts over from 0, or from the loop's start when there is one, and SetEnd only ever
 * pulls the position in. Every case builds its own transport, so no state carries from one case to
 * the next.
 */
#include "tools/studio/Transport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int64_t Beat = SamplesPerBeat;
constexpr int64_t End = 143 * Beat;

// The list holds both 0 and the end, 143, so section seeks before the first start or after the
// last land on the show's ends.
Transport ShowTransport() { return Transport(End, {0, 16, 32, 64, 80, 128, 143}); }

// A seek case: the name is printed when the case fails, `from` is where the transport is put
// first, and `expected` is the position after `action`.
struct SeekCase {
    const char* name;
    int64_t from;
    std::function<void(Transport&)> action;
    int64_t expected;
};

}  // namespace

// Bars are four beats here: from beat 49 the next bar is 52, and from 142 it would be 144, so it
// stops at End instead.
TEST(Transport, SeeksLandOnTheGridAndStayInsideTheShow) {
    const SeekCase cases[] = {
        {"next beat from a beat", 48 * Beat, [](Transport& t) { t.Seek(SeekUnit::Beat, +1); }, 49 * Beat},
        {"next beat from between beats", 48 * Beat + 100, [](Transport& t) { t.Seek(SeekUnit::Beat, +1); }, 49 * Beat},
        {"previous beat from between beats", 48 * Beat + 100, [](Transport& t) { t.Seek(SeekUnit::Beat, -1); },
         48 * Beat},
        {"previous beat from a beat", 48 * Beat, [](Transport& t) { t.Seek(SeekUnit::Beat, -1); }, 47 * Beat},
        {"previous beat at the start", 0, [](Transport& t) { t.Seek(SeekUnit::Beat, -1); }, 0},
        {"next beat past the end", End - 10, [](Transport& t) { t.Seek(SeekUnit::Beat, +1); }, End},
        {"next bar", 49 * Beat, [](Transport& t) { t.Seek(SeekUnit::Bar, +1); }, 52 * Beat},
        {"previous bar from a bar line", 52 * Beat, [](Transport& t) { t.Seek(SeekUnit::Bar, -1); }, 48 * Beat},
        {"previous bar from inside a bar", 50 * Beat, [](Transport& t) { t.Seek(SeekUnit::Bar, -1); }, 48 * Beat},
        {"last bar ends at the show's end", 142 * Beat, [](Transport& t) { t.Seek(SeekUnit::Bar, +1); }, End},
        {"next section", 20 * Beat, [](Transport& t) { t.Seek(SeekUnit::Section, +1); }, 32 * Beat},
        {"next section from a section start", 32 * Beat, [](Transport& t) { t.Seek(SeekUnit::Section, +1); },
         64 * Beat},
        {"previous section from inside", 70 * Beat, [](Transport& t) { t.Seek(SeekUnit::Section, -1); }, 64 * Beat},
        {"previous section from its start", 64 * Beat, [](Transport& t) { t.Seek(SeekUnit::Section, -1); },
         32 * Beat},
        {"previous section at the start", 0, [](Transport& t) { t.Seek(SeekUnit::Section, -1); }, 0},
        {"next section after the last", 130 * Beat, [](Transport& t) { t.Seek(SeekUnit::Section, +1); }, End},
        {"step forward one frame", 48 * Beat, [](Transport& t) { t.Step(+1); }, 48 * Beat + 735},
        {"step back at the start", 100, [](Transport& t) { t.Step(-1); }, 0},
        {"seek before the start", 10 * Beat, [](Transport& t) { t.SeekTo(-5); }, 0},
        {"seek past the end", 10 * Beat, [](Transport& t) { t.SeekTo(End + 5); }, End},
    };
    // Seeking to `from` first also sets the anchor, so the check on the anchor below tests only
    // the effect of the action.
    for (const SeekCase& c : cases) {
        Transport transport = ShowTransport();
        transport.SeekTo(c.from);
        c.action(transport);
        EXPECT_EQ(transport.position(), c.expected) << c.name;
        // Each seek or step must move the anchor along with the position, or playing on would
        // start the music from the old place.
        EXPECT_EQ(transport.anchor(), transport.position()) << c.name << ": the music must start from there";
    }
}

TEST(Transport, PlayingFollowsTheMusicLoopsAndPausesAtTheEnd) {
    struct Case {
        const char* name;
        int64_t from;
        Loop loop;
        int64_t heard;
        int64_t position;
        bool jumped;
        bool playing;
    };
    // Worked case: from beat 38, 11 beats heard reach 49, which is 9 past the loop's end at 40; 9
    // taken modulo the loop's 8 beats is 1, so the position is 33. A loop that ends at End still
    // wraps: 140 + 4 = 144 goes round to 131 instead of pausing.
    const Case cases[] = {
        {"plain playing", 10 * Beat, {}, 3 * Beat, 13 * Beat, false, true},
        {"reaching the loop's end goes round", 38 * Beat, {32 * Beat, 40 * Beat}, 2 * Beat + 50, 32 * Beat + 50, true,
         true},
        {"a long frame goes round by the remainder", 38 * Beat, {32 * Beat, 40 * Beat}, 11 * Beat, 33 * Beat, true,
         true},
        {"playing after the loop leaves it alone", 41 * Beat, {32 * Beat, 40 * Beat}, Beat, 42 * Beat, false, true},
        {"a loop with its ends swapped does not play", 38 * Beat, {40 * Beat, 32 * Beat}, 4 * Beat, 42 * Beat, false,
         true},
        {"a loop with one end does not play", 38 * Beat, {32 * Beat, -1}, 4 * Beat, 42 * Beat, false, true},
        {"the end pauses there", 142 * Beat, {}, 2 * Beat, End, true, false},
        {"exactly the end pauses", 142 * Beat, {}, Beat, End, true, false},
        {"a loop round the end still goes round", 140 * Beat, {130 * Beat, End}, 4 * Beat, 131 * Beat, true, true},
    };
    for (const Case& c : cases) {
        Transport transport = ShowTransport();
        transport.SeekTo(c.from);
        transport.SetLoop(c.loop.in, c.loop.out);
        transport.SetPlaying(true);
        // Follow returns true only when the position jumped, by going round the loop or by pausing
        // at the end.
        EXPECT_EQ(transport.Follow(c.heard), c.jumped) << c.name;
        EXPECT_EQ(transport.position(), c.position) << c.name;
        EXPECT_EQ(transport.playing(), c.playing) << c.name;
    }
}

TEST(Transport, PauseHoldsThePositionAndPlayAtTheEndStartsOver) {
    Transport transport = ShowTransport();
    transport.SeekTo(20 * Beat);
    transport.SetPlaying(true);
    transport.Follow(Beat);
    transport.TogglePlay();
    EXPECT_FALSE(transport.playing());
    EXPECT_FALSE(transport.Follow(5 * Beat)) << "a paused transport ignores the clock";
    EXPECT_EQ(transport.position(), 21 * Beat);
    transport.TogglePlay();
    EXPECT_EQ(transport.anchor(), 21 * Beat) << "playing on starts the music where it paused";

    // Overshooting by 200 beats from 21 must stop at End and pause, not wrap or run past.
    transport.Follow(200 * Beat);
    ASSERT_FALSE(transport.playing());
    ASSERT_EQ(transport.position(), End);
    transport.TogglePlay();
    EXPECT_TRUE(transport.playing());
    EXPECT_EQ(transport.position(), 0) << "play at the end starts from the beginning";

    transport.SetLoop(32 * Beat, 40 * Beat);
    // Seeking to End and then pausing puts the transport back in the paused-at-the-end state, this
    // time with a loop set.
    transport.SeekTo(End);
    transport.SetPlaying(false);
    transport.TogglePlay();
    EXPECT_EQ(transport.position(), 32 * Beat) << "with a loop, play at the end starts from the loop";
}

// Shortening the show clamps the position to 100; lengthening it afterwards leaves the position
// where it is.
TEST(Transport, AShorterShowPullsThePositionIn) {
    Transport transport = ShowTransport();
    transport.SeekTo(140 * Beat);
    transport.SetEnd(100 * Beat);
    EXPECT_EQ(transport.position(), 100 * Beat);
    transport.SetEnd(200 * Beat);
    EXPECT_EQ(transport.position(), 100 * Beat);
}
