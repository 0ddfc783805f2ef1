/*
 * Drives the playback thread against a fake wave-out device that records each call and written
 * block and completes blocks only when a test asks, so each step of the thread can be checked in
 * turn. Start primes the ring and leaves it paused. Tests then resume, complete blocks one by one
 * or stop, and read the calls, the writes and the audio clock. SetUp installs the fake, and
 * TearDown expects MusicStop to succeed before removing it, so every test must leave its thread
 * able to end.
 */
#include "audio/AudioClock.h"
#include "audio/Music.h"
#include "audio/Playback.h"
#include "tests/audio/FakeWaveOut.h"
#include "tests/support/ScopedHook.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

class PlaybackThreadTest : public ::testing::Test {
protected:
    void SetUp() override { UseFakeWaveOut(); }
    void TearDown() override {
        // MusicStop returns false when the thread does not end within the stop timeout, so a test
        // that makes the thread hang must release it before this point.
        EXPECT_TRUE(MusicStop());
        StopUsingFakeWaveOut();
    }

    // Starts playback of a track of `frames` frames whose samples count up,
    // and waits until the device is primed.
    FakeWaveOut& Start(int32_t frames, int32_t channels = 2) {
        // One sample more than frames × channels is allocated and filled, while the MusicBuffer
        // handed over declares only `frames`.
        samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels) + 1);
        std::iota(samples.begin(), samples.end(), int16_t{0});
        EXPECT_TRUE(StartPlayback(MusicBuffer{samples.data(), channels, frames}));
        // Waits up to 5 s for the thread to fill the ring. The device stays paused until
        // MusicResume.
        EXPECT_TRUE(playback.devicePrimed.WaitFor(5000));
        return *LastFake();
    }

    // Completes blocks until the device has nothing queued and the thread
    // wrote nothing more.
    static void PlayToTheEnd(FakeWaveOut& device) {
        while (device.CompleteOldest()) ASSERT_TRUE(device.WaitUntilDrained());
    }

    // Held by the fixture so the track outlives the playback thread that reads it through
    // samples.data(), up to the stop in TearDown.
    std::vector<int16_t> samples;
};

// Each of the 8 blocks holds 2048 stereo frames at 2 bytes a sample, so 8192 bytes. The ring is
// written once, in header order, and then the device is paused.
TEST_F(PlaybackThreadTest, OpensAt44100FillsTheRingThenPauses) {
    FakeWaveOut& device = Start(100000);
    EXPECT_EQ(device.format.channels, 2);
    EXPECT_EQ(device.format.framesPerSecond, 44100u);
    std::vector<std::string> expected = {"open", "reset"};
    expected.insert(expected.end(), 8, "write");
    expected.push_back("pause");
    EXPECT_EQ(device.Calls(), expected);
    std::vector<WrittenBlock> writes = device.Writes();
    ASSERT_EQ(writes.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(writes[i].header, i);
        EXPECT_EQ(writes[i].firstFrame, i * 2048);
        EXPECT_EQ(writes[i].byteLength, 8192u);
    }
}

// One track length, together with the exact sequence of block sizes the thread must write for it.
struct EndCase {
    const char* name;
    int32_t totalFrames;
    int32_t channels;
    std::vector<int64_t> blockFrames;  // every block written, in order
};

class PlaybackEndTest : public PlaybackThreadTest, public ::testing::WithParamInterface<EndCase> {};

// Plays the whole track and checks that the headers cycle through 0 to 7 and that the blocks
// follow on from each other without gaps.
TEST_P(PlaybackEndTest, WritesEveryBlockInRingOrder) {
    const EndCase& c = GetParam();
    FakeWaveOut& device = Start(c.totalFrames, c.channels);
    PlayToTheEnd(device);
    std::vector<WrittenBlock> writes = device.Writes();
    ASSERT_EQ(writes.size(), c.blockFrames.size());
    int64_t firstFrame = 0;
    for (size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(writes[i].header, static_cast<int>(i % 8));
        EXPECT_EQ(writes[i].firstFrame, firstFrame);
        // The byte length is frames × channels × 2 because the samples are int16_t.
        EXPECT_EQ(writes[i].byteLength, c.blockFrames[i] * c.channels * 2);
        firstFrame += c.blockFrames[i];
    }
    // The clock ends on the frames actually written, not on the declared length. For example,
    // 16385 frames end at 16384.
    EXPECT_EQ(ReadAudioClock(), firstFrame);
}

// Builds fullBlocks entries of 2048 frames followed by the tail sizes. For example, Blocks(2,
// {904}) gives 2048, 2048, 904.
std::vector<int64_t> Blocks(size_t fullBlocks, std::vector<int64_t> tail = {}) {
    std::vector<int64_t> blocks(fullBlocks, 2048);
    blocks.insert(blocks.end(), tail.begin(), tail.end());
    return blocks;
}

// A single leftover frame is never written, while two or more go out as a short last block. For
// example, 16384 + 2 × 2048 + 1 gives ten full blocks, 5000 gives 2048, 2048 and 904, and a
// two-frame track gives one block of 2.
INSTANTIATE_TEST_SUITE_P(
    Ends, PlaybackEndTest,
    ::testing::Values(EndCase{"TwoRefillsThenOneFrameLeft", 16384 + 2 * 2048 + 1, 2, Blocks(10)},
                      EndCase{"ExactlyOneBlockLeftGoesOutAsTheLast", 16384 + 2048, 2, Blocks(9)},
                      EndCase{"ShortLastBlock", 16384 + 100, 2, Blocks(8, {100})},
                      EndCase{"ExactlyTheRing", 16384, 2, Blocks(8)},
                      EndCase{"RingPlusOneFrame", 16385, 2, Blocks(8)},
                      EndCase{"MonoShortLastBlock", 20000, 1, Blocks(9, {20000 - 9 * 2048})},
                      EndCase{"ShorterThanTheRing", 5000, 2, Blocks(2, {904})},
                      EndCase{"OneBlockAndOneFrame", 2049, 2, Blocks(1)},
                      EndCase{"TwoFrames", 2, 2, Blocks(0, {2})},
                      EndCase{"OneFrame", 1, 2, Blocks(0)},
                      EndCase{"Empty", 0, 2, Blocks(0)}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Where the thread is when MusicStop is called: primed and still paused, resumed with one block
// completed, or after every block has played.
enum class StopWhen { Paused, Playing, AfterTheEnd };

class PlaybackStopTest : public PlaybackThreadTest, public ::testing::WithParamInterface<StopWhen> {};

TEST_P(PlaybackStopTest, ResetsClosesAndEnds) {
    FakeWaveOut& device = Start(40000);
    if (GetParam() != StopWhen::Paused) MusicResume();
    if (GetParam() == StopWhen::Playing) {
        device.CompleteOldest();
        ASSERT_TRUE(device.WaitUntilDrained());
    }
    if (GetParam() == StopWhen::AfterTheEnd) PlayToTheEnd(device);
    size_t writesBefore = device.Writes().size();

    EXPECT_TRUE(MusicStop());
    // WaitFor(0) succeeds only if MusicStop already waited for the thread to end.
    EXPECT_TRUE(playback.threadEnded.WaitFor(0));
    std::vector<std::string> calls = device.Calls();
    ASSERT_GE(calls.size(), 2u);
    // The stop resets the device and then closes it, as the last two calls.
    EXPECT_EQ(calls[calls.size() - 2], "reset");
    EXPECT_EQ(calls.back(), "close");
    // The blocks the reset handed back are not refilled.
    EXPECT_EQ(device.Writes().size(), writesBefore);
    // After a stop the clock reads 0, however much had played.
    EXPECT_EQ(ReadAudioClock(), 0u);
}

INSTANTIATE_TEST_SUITE_P(States, PlaybackStopTest,
                         ::testing::Values(StopWhen::Paused, StopWhen::Playing, StopWhen::AfterTheEnd));

// The fake's close never reports back, so a 50 ms stop timeout makes MusicStop give up and return
// false while the thread still runs.
TEST_F(PlaybackThreadTest, StopGivesUpOnAThreadThatDoesNotEnd) {
    UseFakeWaveOut({.closeNeverNotifies = true});
    FakeWaveOut& device = Start(40000);
    {
        ScopedMusicStopTimeout shortWait(50);
        EXPECT_FALSE(MusicStop());
        EXPECT_FALSE(playback.threadEnded.WaitFor(0));
    }
    // Let it end so the next test starts clean.
    device.PostClosed();
    {
        // PostClosed lets the thread finish. A long timeout then sees it end, so the stop in
        // TearDown can succeed.
        ScopedMusicStopTimeout wait(5000);
        EXPECT_TRUE(MusicStop());
    }
}

// The thread given up on still owns its device and reads its track: a new
// start must wait until it has ended, and say why it did not start.
TEST_F(PlaybackThreadTest, NoNewStartWhileAThreadGivenUpOnStillRuns) {
    UseFakeWaveOut({.closeNeverNotifies = true});
    FakeWaveOut& device = Start(40000);
    {
        ScopedMusicStopTimeout shortWait(50);
        EXPECT_FALSE(MusicStop());
    }
    ::testing::internal::CaptureStderr();
    // StartPlayback refuses and reports the reason on stderr. It opens no second device and does
    // not replace musicBuffer.
    EXPECT_FALSE(StartPlayback(MusicBuffer{samples.data(), 2, 20000}));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the playback thread of the last start is still running"), std::string::npos) << said;
    EXPECT_EQ(LastFake(), &device) << "no second device while the first is in use";
    EXPECT_EQ(playback.device.load(), &device);
    EXPECT_EQ(musicBuffer.totalFrames, 40000) << "the running thread's track is left alone";

    device.PostClosed();
    ASSERT_TRUE(playback.threadEnded.WaitFor(5000));
    // Calling UseFakeWaveOut without options drops closeNeverNotifies for the next device.
    UseFakeWaveOut();
    Start(30000);
    EXPECT_EQ(musicBuffer.totalFrames, 30000);
}

// When open fails, the thread ends without publishing a device, and MusicResume must cope with
// there being nothing to restart.
TEST_F(PlaybackThreadTest, DeviceThatDoesNotOpenPublishesNone) {
    UseFakeWaveOut({.failOpen = true});
    Start(40000);
    EXPECT_TRUE(playback.threadEnded.WaitFor(5000));
    EXPECT_EQ(playback.device.load(), nullptr);
    EXPECT_EQ(ReadAudioClock(), 0u);  // until the resume starts a silent clock
    MusicResume();  // nothing to restart
}

// One completed block moves the device clock to 2048. A ScopedClockSource replaces the reading
// only while it is in scope.
TEST_F(PlaybackThreadTest, ClockReadsTheDeviceUnlessASourceIsInstalled) {
    FakeWaveOut& device = Start(40000);
    MusicResume();
    device.CompleteOldest();
    ASSERT_TRUE(device.WaitUntilDrained());
    EXPECT_EQ(ReadAudioClock(), 2048u);
    {
        ScopedClockSource fixed([]() -> uint32_t { return 123456; });
        EXPECT_EQ(ReadAudioClock(), 123456u);
    }
    EXPECT_EQ(ReadAudioClock(), 2048u);
}

}  // namespace
