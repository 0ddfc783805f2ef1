// The sound server fails, the show does not: whatever the server does (it is
// killed, ended, stopped for a moment or for long, missing or stopped from
// the start), the show's clock reaches the end by itself, never runs back,
// and once the sound is lost moves at the music's pace. Each case has a
// null-sink server of its own and plays through the player's own device,
// playback thread and clock.
#include "audio/AudioClock.h"
#include "audio/Music.h"
#include "audio/Playback.h"
#include "tests/audio/NullSinkServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr double kRate = kPlaybackFramesPerSecond;
// The show: 6 s of clock over 12 s of music, so the music alone never ends it.
constexpr uint32_t kShowEnd = static_cast<uint32_t>(6 * kRate);
constexpr int32_t kMusicFrames = static_cast<int32_t>(12 * kRate);
// Where in the show the server fails.
constexpr uint32_t kFaultAt = static_cast<uint32_t>(1.5 * kRate);
// The device gives a silent server 2 s. A clock that stood this much longer
// is a frozen show, and the test stops waiting for it.
constexpr auto kFrozen = std::chrono::seconds(10);
// What the server holds ahead of the listener, and so the most the position
// may step ahead of the wall clock once, with room for the report's age.
constexpr double kLargestStepAhead = 0.3 * kRate;

enum class Fault { Kill, Terminate, Stop3s, Stop30s, NoServer, StoppedAtStart };

struct FaultCase {
    const char* name;
    Fault fault;
    const char* said;  // in the one line on standard error
};

struct Reading {
    Clock::time_point when;
    uint32_t frames;
    bool exact;  // the read took under 2 ms, so `when` is its moment
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class ServerFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        // No other driver may take over from the server and play elsewhere.
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        music.resize(static_cast<size_t>(kMusicFrames) * 2);
        for (size_t i = 0; i < music.size(); ++i)
            music[i] = static_cast<int16_t>(3000 * std::sin(static_cast<double>(i / 2) * 0.05));
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    std::vector<int16_t> music;
};

TEST_P(ServerFaultTest, TheShowReachesItsEndAtTheMusicsPace) {
    const FaultCase& c = GetParam();
    std::optional<NullSinkServer> server;
    if (c.fault == Fault::NoServer) {
        setenv("PULSE_SERVER", "unix:/nonexistent/zelvane-no-server", 1);
    } else {
        server.emplace();
        ASSERT_TRUE(server->Running()) << server->Problem();
    }
    if (c.fault == Fault::StoppedAtStart) kill(server->Pid(), SIGSTOP);

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(StartPlayback(MusicBuffer{music.data(), 2, kMusicFrames}));
    std::this_thread::sleep_for(milliseconds(MusicStartPauseMilliseconds));
    MusicResume();

    std::vector<Reading> readings;
    Clock::time_point lastMove = Clock::now();
    Clock::time_point faultAt{};
    Clock::time_point resumeServerAt{};
    bool faulted = c.fault == Fault::NoServer || c.fault == Fault::StoppedAtStart;
    bool froze = false;
    for (;;) {
        const Clock::time_point before = Clock::now();
        const uint32_t frames = ReadAudioClock();
        const Clock::time_point after = Clock::now();
        const Reading reading{before + (after - before) / 2, frames, after - before < milliseconds(2)};
        if (!readings.empty() && frames != readings.back().frames) lastMove = reading.when;
        readings.push_back(reading);
        if (frames >= kShowEnd) break;
        froze = reading.when - lastMove >= kFrozen;
        if (froze) break;

        if (!faulted && frames >= kFaultAt) {
            faulted = true;
            faultAt = Clock::now();
            const int signal = c.fault == Fault::Kill ? SIGKILL : c.fault == Fault::Terminate ? SIGTERM : SIGSTOP;
            kill(server->Pid(), signal);
            if (c.fault == Fault::Stop3s) resumeServerAt = faultAt + std::chrono::seconds(3);
            // Beyond the show's end: the server is still stopped when it ends.
            if (c.fault == Fault::Stop30s) resumeServerAt = faultAt + std::chrono::seconds(30);
        }
        if (resumeServerAt != Clock::time_point{} && Clock::now() >= resumeServerAt) {
            kill(server->Pid(), SIGCONT);
            resumeServerAt = {};
        }
        std::this_thread::sleep_for(milliseconds(2));
    }
    EXPECT_TRUE(MusicStop());
    if (c.fault == Fault::NoServer) unsetenv("PULSE_SERVER");
    const std::string said = ::testing::internal::GetCapturedStderr();
    std::printf("the player said: %s", said.c_str());
    ASSERT_FALSE(froze) << "the show froze at frame " << readings.back().frames;

    // Never back; ahead of the wall clock by no more than the server held.
    for (size_t i = 1; i < readings.size(); ++i) {
        ASSERT_GE(readings[i].frames, readings[i - 1].frames) << "the clock ran back at reading " << i;
        const double wall = std::chrono::duration<double>(readings[i].when - readings[i - 1].when).count() * kRate;
        EXPECT_LE(readings[i].frames - readings[i - 1].frames - wall, kLargestStepAhead)
            << "the clock jumped ahead at frame " << readings[i - 1].frames;
    }

    // Once lost, the sound no longer paces the show: the last seconds of it
    // run at 44100 frames a second on the steady clock.
    auto firstExactFrom = [&](uint32_t frames) {
        for (const Reading& r : readings)
            if (r.exact && r.frames >= frames) return r;
        return readings.back();
    };
    // (A stopped server is given up on 2 s after it stopped, when the clock
    // stands at about 1.7 s; the window starts at 4 s.)
    const Reading from = firstExactFrom(kShowEnd - static_cast<uint32_t>(2 * kRate));
    const Reading to = firstExactFrom(kShowEnd);
    const double seconds = std::chrono::duration<double>(to.when - from.when).count();
    ASSERT_GT(seconds, 1.0);
    EXPECT_NEAR((to.frames - from.frames) / seconds, kRate, 0.02 * kRate);

    // One line says why the show went silent.
    int lines = 0;
    for (size_t at = said.find("Zelvane: "); at != std::string::npos; at = said.find("Zelvane: ", at + 1)) ++lines;
    EXPECT_EQ(lines, 1) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ServerFaultTest,
    ::testing::Values(FaultCase{"KilledMidShow", Fault::Kill, "the sound was lost ("},
                      FaultCase{"EndedMidShow", Fault::Terminate, "the sound was lost ("},
                      FaultCase{"StoppedFor3sMidShow", Fault::Stop3s,
                                "the sound was lost (the sound server did not answer for 2 s)"},
                      FaultCase{"StoppedFor30sMidShow", Fault::Stop30s,
                                "the sound was lost (the sound server did not answer for 2 s)"},
                      FaultCase{"NoServerAtStart", Fault::NoServer, "no sound device ("},
                      FaultCase{"StoppedAtStart", Fault::StoppedAtStart,
                                "no sound device (the sound server did not answer for 2 s)"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
