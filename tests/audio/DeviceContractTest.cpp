// What every Linux device promises the playback thread and the clock, end to
// end and in real time, on each device: the sound server's own stream (into
// a null sink of the test's own) and SDL's audio (through its disk driver,
// which plays into a file instead of a sound card).
#include "audio/AudioClock.h"
#include "audio/Music.h"
#include "audio/Playback.h"
#include "platform/linux/LinuxWaveOuts.h"
#include "tests/audio/MusicDirectory.h"
#include "tests/audio/NullSinkServer.h"
#include "tests/support/ScopedHook.h"
#include "tests/support/VorbisEncode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct ClockReading {
    Clock::time_point when;
    uint32_t frames;
    bool exact;
};

struct DeviceKind {
    const char* name;
    WaveOutFactory factory;
    // The server's stream plays into a server of the test's own; SDL's disk
    // driver into a file, which tells what was played.
    bool onServer;
};

void PrintTo(const DeviceKind& kind, std::ostream* out) { *out << kind.name; }

std::unique_ptr<platform::WaveOut> ServerStream() { return platform::CreatePulseWaveOut(); }
std::unique_ptr<platform::WaveOut> SdlDisk() { return platform::CreateSdlWaveOut(); }

class DeviceContractTest : public ::testing::TestWithParam<DeviceKind> {
protected:
    void SetUp() override {
        if (GetParam().onServer) {
            server.emplace();
            if (!server->Running()) GTEST_SKIP() << server->Problem();
        } else {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        }
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove(output);
    }

    // In memory where there is a place for it: a write to disk can stall
    // for a long while when others are writing a lot, and the sound with it.
    static std::filesystem::path OutputPath() {
        std::string name = "zelvane-played-" + std::to_string(getpid()) + ".raw";
        if (std::filesystem::is_directory("/dev/shm")) return std::filesystem::path("/dev/shm") / name;
        return std::filesystem::temp_directory_path() / name;
    }

    MusicDirectory directory;
    std::filesystem::path output = OutputPath();
    std::optional<NullSinkServer> server;
    ScopedWaveOutFactory device{GetParam().factory};
};

// A sound card is paced by its own hardware, the disk driver only by waking
// up on time, which a busy machine delays. Scheduling this process's threads
// (the test, the playback thread, SDL's audio thread) ahead of the rest makes
// it keep time like a card; where that is not permitted they keep ordinary
// scheduling.
class ThreadsScheduledFirst {
public:
    ThreadsScheduledFirst() { SetPolicy(SCHED_FIFO, 10); }
    ~ThreadsScheduledFirst() { SetPolicy(SCHED_OTHER, 0); }

private:
    static void SetPolicy(int policy, int priority) {
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            sched_param parameter{};
            parameter.sched_priority = priority;
            sched_setscheduler(std::stoi(task.path().filename().string()), policy, &parameter);
        }
    }
};

uint32_t ClockAfter(std::chrono::milliseconds wait) {
    std::this_thread::sleep_for(wait);
    return ReadAudioClock();
}

std::vector<platform::WaveNotice> TakeNotices(platform::WaveOut& device, uint32_t waitMilliseconds) {
    std::vector<platform::WaveNotice> taken;
    while (device.WaitForNotice(waitMilliseconds))
        for (platform::WaveNotice n = device.TakeNotice(); n != platform::WaveNotice::None; n = device.TakeNotice())
            taken.push_back(n);
    return taken;
}

// The stop sequence relies on this: a device with blocks queued does not
// close; a reset hands every block back, after which it closes. A paused
// device may take some blocks ahead (the server's stream copies 200 ms to
// the server), never the whole ring of 371 ms.
TEST_P(DeviceContractTest, ClosesOnlyOnceTheResetHandedEveryBlockBack) {
    using platform::WaveNotice;
    constexpr int kHeaders = 8;
    std::vector<int16_t> silence(2048 * 2);
    std::unique_ptr<platform::WaveOut> device = CreatePlaybackDevice();
    ASSERT_TRUE(device->Open({2, 44100}, kHeaders));
    EXPECT_EQ(TakeNotices(*device, 20), std::vector<WaveNotice>{WaveNotice::Opened});
    device->Pause();
    for (int header = 0; header < kHeaders; ++header) {
        device->Prepare(header, silence.data(), 8192);
        device->Write(header);
    }
    const std::vector<WaveNotice> takenAhead = TakeNotices(*device, 50);
    EXPECT_EQ(takenAhead, std::vector<WaveNotice>(takenAhead.size(), WaveNotice::BlockDone));
    ASSERT_LT(takenAhead.size(), static_cast<size_t>(kHeaders));
    device->Close();
    EXPECT_TRUE(TakeNotices(*device, 50).empty());

    device->Reset();
    EXPECT_EQ(device->Position(), 0u);
    EXPECT_EQ(TakeNotices(*device, 20), std::vector<WaveNotice>(kHeaders - takenAhead.size(), WaveNotice::BlockDone));
    device->Close();
    EXPECT_EQ(TakeNotices(*device, 20), std::vector<WaveNotice>{WaveNotice::Closed});
    EXPECT_EQ(device->Position(), 0u);
}

TEST_P(DeviceContractTest, ClockStandsStillWhilePaused) {
    directory.WriteMusic(EncodeVorbis(SynthesiseTones(2 * 44100, 1, 44100), 1, 44100));
    ASSERT_TRUE(MusicStart());
    ASSERT_TRUE(playback.devicePrimed.WaitFor(5000));
    platform::WaveOut* device = playback.device.load();
    ASSERT_NE(device, nullptr);

    // Primed but not restarted: at most what slipped out before the pause.
    uint32_t primed = ReadAudioClock();
    EXPECT_LE(primed, 2048u);
    EXPECT_EQ(ClockAfter(std::chrono::milliseconds(150)), primed);

    MusicResume();
    uint32_t playing = ClockAfter(std::chrono::milliseconds(300));
    EXPECT_GT(playing, primed + 4410);
    device->Pause();
    uint32_t paused = ReadAudioClock();
    EXPECT_EQ(ClockAfter(std::chrono::milliseconds(150)), paused);
    device->Restart();
    EXPECT_GT(ClockAfter(std::chrono::milliseconds(150)), paused + 2205);

    EXPECT_TRUE(MusicStop());
    EXPECT_EQ(ReadAudioClock(), 0u);
}

TEST_P(DeviceContractTest, PlaysEveryDecodedFrameAndTheClockFollowsInRealTime) {
    directory.WriteMusic(EncodeVorbis(SynthesiseTones(3 * 44100 + 777, 2, 44100), 2, 44100));

    ASSERT_TRUE(MusicStart());
    ASSERT_TRUE(playback.devicePrimed.WaitFor(5000));
    ThreadsScheduledFirst scheduledFirst;
    MusicResume();
    ASSERT_NE(playback.device.load(), nullptr);

    // Sample the device's position until it has stood still for a while: the
    // music ran out. (The show's clock then carries on without it; below.)
    platform::WaveOut& device = *playback.device.load();
    std::vector<ClockReading> readings;
    Clock::time_point lastMove = Clock::now();
    while (Clock::now() - lastMove < std::chrono::milliseconds(400)) {
        Clock::time_point before = Clock::now();
        uint32_t frames = device.Position();
        Clock::time_point after = Clock::now();
        // A reading the scheduler interrupted says little about when it was taken.
        ClockReading reading{before + (after - before) / 2, frames, after - before < std::chrono::milliseconds(1)};
        if (!readings.empty() && reading.frames != readings.back().frames) lastMove = reading.when;
        readings.push_back(reading);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        ASSERT_LT(readings.size(), 100000u) << "the clock never stood still";
    }
    const int64_t total = musicBuffer.totalFrames;
    EXPECT_EQ(readings.back().frames, total % 2048 == 1 ? total - 1 : total);
    EXPECT_TRUE(playback.ranDry.load());
    const uint32_t afterTheMusic = ReadAudioClock();
    EXPECT_GE(afterTheMusic, readings.back().frames);
    EXPECT_GT(ClockAfter(std::chrono::milliseconds(150)), afterTheMusic) << "the show's clock carries on";

    for (size_t i = 1; i < readings.size(); ++i) ASSERT_GE(readings[i].frames, readings[i - 1].frames) << i;

    // The rate over the middle of the track, away from start and end.
    auto at = [&](uint32_t frames) {
        return *std::find_if(readings.begin(), readings.end(), [&](const ClockReading& r) { return r.exact && r.frames >= frames; });
    };
    ClockReading from = at(22050);
    ClockReading to = at(static_cast<uint32_t>(total - 22050));
    double seconds = std::chrono::duration<double>(to.when - from.when).count();
    double rate = (to.frames - from.frames) / seconds;
    EXPECT_NEAR(rate, 44100.0, 441.0);

    // Smooth: while playing, the clock moves between almost every pair of
    // readings instead of once per device buffer.
    size_t moves = 0, playing = 0;
    for (size_t i = 1; i < readings.size(); ++i) {
        if (readings[i].when < from.when || readings[i].when > to.when) continue;
        ++playing;
        if (readings[i].frames != readings[i - 1].frames) ++moves;
    }
    EXPECT_GT(moves, playing * 3 / 4) << moves << " of " << playing;

    EXPECT_TRUE(MusicStop());
    EXPECT_EQ(ReadAudioClock(), 0u);
    // The server's stream has reached the last frame above; SDL's driver
    // also wrote what it played.
    if (GetParam().onServer) return;

    // The file holds silence, then every frame handed out, then silence.
    std::vector<uint8_t> played = ReadFile(output);
    const uint8_t* music = reinterpret_cast<const uint8_t*>(musicBuffer.samples);
    size_t musicBytes = static_cast<size_t>(readings.back().frames) * 4;
    size_t firstSound = std::find_if(played.begin(), played.end(), [](uint8_t b) { return b != 0; }) - played.begin();
    size_t firstMusic = std::find_if(music, music + musicBytes, [](uint8_t b) { return b != 0; }) - music;
    ASSERT_GE(firstSound, firstMusic);
    size_t start = firstSound - firstMusic;
    ASSERT_LE(start + musicBytes, played.size());
    EXPECT_TRUE(std::equal(music, music + musicBytes, played.begin() + start));
    EXPECT_TRUE(std::all_of(played.begin(), played.begin() + start, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(played.begin() + start + musicBytes, played.end(), [](uint8_t b) { return b == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceContractTest,
                         ::testing::Values(DeviceKind{"ServerStream", &ServerStream, true},
                                           DeviceKind{"SdlDisk", &SdlDisk, false}),
                         [](const ::testing::TestParamInfo<DeviceKind>& info) { return info.param.name; });

}  // namespace
