/*
 * Tests MusicStart and MusicResume against the fake device. A decoded track must match
 * stb_vorbis's own decoding, and the device must be opened at 44100 frames per second and get
 * every frame but a lone last one. Missing or bad files must fail without making a device or
 * moving the clock. The device must be paused and then restarted no sooner than 300 ms after
 * MusicStart returns, whatever the open delay. Each test gets its own music directory and fake.
 */
#include "audio/AudioClock.h"
#include "audio/Music.h"
#include "audio/Playback.h"
#include "tests/audio/FakeWaveOut.h"
#include "tests/audio/MusicDirectory.h"
#include "tests/support/VorbisEncode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace {

class MusicStartTest : public ::testing::Test {
protected:
    void SetUp() override { UseFakeWaveOut(); }
    void TearDown() override {
        // Every test, even one whose start failed, must leave music in a state MusicStop accepts.
        EXPECT_TRUE(MusicStop());
        StopUsingFakeWaveOut();
    }
    MusicDirectory directory;
};

struct TrackCase {
    const char* name;
    int channels;
    int framesPerSecond;
    int64_t frames;
};

class MusicTrackTest : public MusicStartTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(MusicTrackTest, DecodesWholeAndPlaysAt44100) {
    const TrackCase& c = GetParam();
    std::vector<uint8_t> file = EncodeVorbis(SynthesiseTones(c.frames, c.channels, c.framesPerSecond), c.channels,
                                             c.framesPerSecond);
    directory.WriteMusic(file);

    int channels = 0;
    short* expected = nullptr;
    // Returns the frame count and the channel count, and allocates the samples with malloc, hence
    // std::free below.
    int expectedFrames =
        stb_vorbis_decode_memory(file.data(), static_cast<int>(file.size()), &channels, nullptr, &expected);
    ASSERT_GT(expectedFrames, 0);

    ASSERT_TRUE(MusicStart());
    EXPECT_EQ(musicBuffer.channelCount, c.channels);
    EXPECT_EQ(musicBuffer.totalFrames, expectedFrames);
    // The byte count is frames × channels × 2 bytes per 16-bit sample.
    EXPECT_EQ(0, std::memcmp(musicBuffer.samples, expected, size_t(expectedFrames) * size_t(channels) * 2));
    std::free(expected);

    ASSERT_TRUE(playback.devicePrimed.WaitFor(5000));
    FakeWaveOut& device = *LastFake();
    EXPECT_EQ(device.format.channels, c.channels);
    // The device runs at 44100 even for the 48000 track.
    EXPECT_EQ(device.format.framesPerSecond, 44100u);

    // Every frame but a last single one goes to the device.
    MusicResume();
    while (device.CompleteOldest()) ASSERT_TRUE(device.WaitUntilDrained());
    int64_t handedOut = 0;
    for (const WrittenBlock& block : device.Writes()) handedOut += block.byteLength / (2 * c.channels);
    int64_t total = musicBuffer.totalFrames;
    // A last frame left alone in its 2048-frame block is not written: 4097 decoded frames give
    // 4096 handed out.
    EXPECT_EQ(handedOut, total % 2048 == 1 ? total - 1 : total);
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicTrackTest,
                         ::testing::Values(TrackCase{"Mono", 1, 44100, 30000},
                                           TrackCase{"Stereo", 2, 44100, 30000},
                                           TrackCase{"Stereo48k", 2, 48000, 30000},
                                           TrackCase{"ShorterThanTheRing", 2, 44100, 9000}),
                         [](const ::testing::TestParamInfo<TrackCase>& info) { return info.param.name; });

struct BadFileCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

class MusicBadFileTest : public MusicStartTest, public ::testing::WithParamInterface<BadFileCase> {};

// The clock that then runs without sound: ShowClockTest.
TEST_P(MusicBadFileTest, FailsAndOpensNoDevice) {
    directory.WriteMusic(GetParam().bytes);
    EXPECT_FALSE(MusicStart());
    // totalFrames of -1 marks a track that failed to load.
    EXPECT_EQ(musicBuffer.totalFrames, -1);
    // SetUp cleared the last fake, so null here proves no device was created.
    EXPECT_EQ(LastFake(), nullptr);  // no thread, no device
    EXPECT_EQ(ReadAudioClock(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MusicBadFileTest,
    ::testing::Values(BadFileCase{"ZeroBytes", {}},
                      BadFileCase{"NotOgg", std::vector<uint8_t>(5000, 0x5A)},
                      BadFileCase{"TruncatedHeader", {'O', 'g', 'g', 'S', 0, 2, 0, 0}}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST_F(MusicStartTest, MissingFileStartsNothing) {
    EXPECT_FALSE(MusicStart());
    EXPECT_EQ(LastFake(), nullptr);
    EXPECT_EQ(ReadAudioClock(), 0u);
}

class MusicResumeTest : public MusicStartTest, public ::testing::WithParamInterface<int> {};

// However long the device takes to open, the sound starts only once it is
// primed and never sooner than 300 ms after MusicStart returned.
TEST_P(MusicResumeTest, RestartsAfterPrimingAndThePause) {
    // Installs the fake again, now with the parameter's open delay of 0 or 600 ms.
    UseFakeWaveOut({.openDelay = std::chrono::milliseconds(GetParam())});
    directory.WriteMusic(EncodeVorbis(SynthesiseTones(30000, 2, 44100), 2, 44100));
    ASSERT_TRUE(MusicStart());
    auto returned = std::chrono::steady_clock::now();
    MusicResume();
    FakeWaveOut& device = *LastFake();
    std::vector<std::string> calls = device.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "restart");
    EXPECT_EQ(calls[calls.size() - 2], "pause");
    // This must hold even when the open alone takes 600 ms, longer than the 300 ms pause.
    EXPECT_GE(device.restartTime - returned, std::chrono::milliseconds(300));
}

INSTANTIATE_TEST_SUITE_P(OpenDelays, MusicResumeTest, ::testing::Values(0, 600));

}  // namespace
