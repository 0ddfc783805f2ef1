// The show's clock when there is no sound to follow: it must keep the show
// moving at the music's pace and say once why the show is silent.
#include "audio/AudioClock.h"
#include "audio/Music.h"
#include "audio/Playback.h"
#include "audio/SteadyFrameClock.h"
#include "tests/audio/FakeWaveOut.h"
#include "tests/audio/MusicDirectory.h"
#include "tests/support/ScopedHook.h"
#include "tests/support/VorbisEncode.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>

namespace {

std::atomic<int64_t> fakeMicroseconds{0};
int64_t FakeMicroseconds() { return fakeMicroseconds.load(); }
void Advance(int64_t microseconds) { fakeMicroseconds += microseconds; }

int Lines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

class ShowClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeMicroseconds = 1000000;
    }
    void TearDown() override {
        EXPECT_TRUE(MusicStop());
        StopUsingFakeWaveOut();
    }
    ScopedMicrosecondSource fakeClock{&FakeMicroseconds};
    MusicDirectory directory;
};

enum class Silence { MissingFile, NamedPipe, NotOgg, NoDevice };

struct SilentCase {
    const char* name;
    Silence cause;
    const char* reason;  // what the one line on standard error must say
};

class SilentShowTest : public ShowClockTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentShowTest, ClockRunsSteadilyFromWhereTheMusicWouldHaveStarted) {
    const SilentCase& c = GetParam();
    UseFakeWaveOut({.failOpen = c.cause == Silence::NoDevice});
    if (c.cause == Silence::NamedPipe) {
        ASSERT_EQ(mkfifo(directory.Path("data/music.ogg").c_str(), 0600), 0);
    }
    if (c.cause == Silence::NotOgg) directory.WriteMusic(std::vector<uint8_t>(5000, 0x5A));
    if (c.cause == Silence::NoDevice) directory.WriteMusic(EncodeVorbis(SynthesiseTones(30000, 2, 44100), 2, 44100));

    ::testing::internal::CaptureStderr();
    MusicStart();
    if (c.cause == Silence::NoDevice) {
        ASSERT_TRUE(playback.threadEnded.WaitFor(5000));
    }
    Advance(5000000);  // loading takes a while: the clock must not count it
    EXPECT_EQ(ReadAudioClock(), 0u);
    MusicResume();
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(ReadAudioClock(), 0u);
    Advance(1000000);
    EXPECT_EQ(ReadAudioClock(), 44100u);
    Advance(81500000);
    EXPECT_EQ(ReadAudioClock(), 44100u * 82 + 22050);
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_NE(said.find("silently"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SilentShowTest,
    ::testing::Values(SilentCase{"MissingFile", Silence::MissingFile, "data/music.ogg: No such file"},
                      SilentCase{"NamedPipe", Silence::NamedPipe, "data/music.ogg: not a regular file"},
                      SilentCase{"NotOgg", Silence::NotOgg, "data/music.ogg: not an Ogg Vorbis stream"},
                      SilentCase{"NoDevice", Silence::NoDevice, "no sound device"}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return info.param.name; });

// Music shorter than the show: the device's position is the clock while it
// plays, and once every block has played the clock carries on from there.
TEST_F(ShowClockTest, CarriesOnFromWhereShortMusicEnded) {
    UseFakeWaveOut();
    const int32_t frames = 20000;  // ten blocks, the last one short
    directory.WriteMusic(EncodeVorbis(SynthesiseTones(frames, 1, 44100), 1, 44100));
    ASSERT_TRUE(MusicStart());
    ASSERT_TRUE(playback.devicePrimed.WaitFor(5000));
    MusicResume();
    FakeWaveOut& device = *LastFake();

    // While the music plays, wall time does not move the clock; the device does.
    Advance(3000000);
    EXPECT_EQ(ReadAudioClock(), 0u);
    ASSERT_TRUE(device.CompleteOldest());
    ASSERT_TRUE(device.WaitUntilDrained());
    EXPECT_EQ(ReadAudioClock(), 2048u);

    while (device.CompleteOldest()) ASSERT_TRUE(device.WaitUntilDrained());
    const uint32_t end = static_cast<uint32_t>(musicBuffer.totalFrames);
    EXPECT_EQ(ReadAudioClock(), end);
    Advance(500000);
    EXPECT_EQ(ReadAudioClock(), end + 22050);
    Advance(100000000);
    EXPECT_EQ(ReadAudioClock(), end + 22050 + 4410000);
}

TEST_F(ShowClockTest, MusicWithNothingToPlayRunsSilentlyFromTheResume) {
    UseFakeWaveOut();
    static int16_t oneFrame[2] = {};
    ASSERT_TRUE(StartPlayback({oneFrame, 2, 1}));  // a last single frame is never played
    ASSERT_TRUE(playback.devicePrimed.WaitFor(5000));
    Advance(2000000);
    EXPECT_EQ(ReadAudioClock(), 0u);
    MusicResume();
    Advance(2000000);
    EXPECT_EQ(ReadAudioClock(), 88200u);
}

TEST(SteadyFrameClock, CountsAtTheDevicesRateAndNeverWraps) {
    ScopedMicrosecondSource fakeClock(&FakeMicroseconds);
    fakeMicroseconds = 0;
    SteadyFrameClock clock;
    EXPECT_EQ(clock.Read(), 0u);
    clock.StartAt(1000);
    EXPECT_EQ(clock.Read(), 1000u);
    Advance(10);  // less than a frame
    EXPECT_EQ(clock.Read(), 1000u);
    Advance(int64_t{1000000} * 86400 * 2);  // two days: past what 32 bits hold
    EXPECT_EQ(clock.Read(), UINT32_MAX);
}

}  // namespace
