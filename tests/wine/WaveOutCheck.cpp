// The music stack on the winmm device, run under Wine: the thread messages,
// the ring refill through to the end, the stop sequence, the clock and the
// silent clock that stands in without music or after it. Wine's
// null sound device plays faster than real time, so rates are not checked.
#include "audio/AudioClock.h"
#include "audio/Music.h"
#include "audio/Playback.h"
#include "platform/Platform.h"

#include <cstdio>
#include <vector>

namespace {

int failures = 0;

void Check(bool condition, const char* what) {
    if (condition) return;
    std::printf("FAILED: %s\n", what);
    ++failures;
}

uint32_t DevicePosition() { return playback.device.load()->Position(); }

// Reads `clock` until it has stood still for 300 ms; false if it ever ran
// backwards.
bool ClockUntilStill(uint32_t& last, uint32_t (*clock)() = &ReadAudioClock) {
    last = clock();
    bool monotonic = true;
    for (int still = 0; still < 300; ++still) {
        platform::SleepMilliseconds(1);
        uint32_t now = clock();
        if (now < last) monotonic = false;
        if (now != last) still = 0;
        last = now;
    }
    return monotonic;
}

}  // namespace

int main() {
    // run_under_wine.sh made data/music.ogg a named pipe nobody writes to.
    Check(!MusicStart(), "a named pipe as data/music.ogg: MusicStart fails without waiting for a writer");
    Check(ReadAudioClock() == 0, "no music: the clock reads 0 before the resume");
    MusicResume();
    const uint32_t silentStart = ReadAudioClock();
    platform::SleepMilliseconds(200);
    Check(ReadAudioClock() > silentStart, "no music: a silent clock runs from the resume");
    Check(MusicStop(), "no music: MusicStop returns at once");

    const int32_t frames = 30000;
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);

    Check(StartPlayback({samples.data(), 2, frames}), "the playback thread starts");
    Check(playback.devicePrimed.WaitFor(10000), "the device is opened and primed");
    Check(playback.device.load() != nullptr, "the device handle is published");
    uint32_t clock = 0;
    Check(ClockUntilStill(clock), "primed: the clock never runs backwards");
    // Wine's null device may play a good part of the ring before the pause.
    std::printf("primed at %u frames\n", static_cast<unsigned>(clock));
    Check(clock <= 16384, "primed and paused: nothing beyond the first blocks played");
    platform::SleepMilliseconds(100);
    Check(ReadAudioClock() == clock, "paused: the clock stands still");
    MusicResume();
    Check(ClockUntilStill(clock, &DevicePosition), "playing: the device's position never runs backwards");
    Check(clock == static_cast<uint32_t>(frames), "every frame plays and the device's position stops at the end");
    Check(playback.ranDry.load(), "the thread saw every block played");
    Check(ReadAudioClock() == clock, "the show's clock takes over where the music ended");
    platform::SleepMilliseconds(100);
    Check(ReadAudioClock() > clock, "and carries on after it");
    Check(MusicStop(), "stop after the end");
    Check(playback.threadEnded.WaitFor(0), "the close notice ends the thread");

    Check(StartPlayback({samples.data(), 2, frames}), "the playback thread starts again");
    Check(playback.devicePrimed.WaitFor(10000), "primed again");
    Check(MusicStop(), "stop while paused");
    Check(ReadAudioClock() == 0, "closed: the clock reads 0");

    std::printf("%s\n", failures ? "wave-out check failed" : "wave-out check passed");
    return failures ? 1 : 0;
}
