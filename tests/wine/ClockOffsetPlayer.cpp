// The player's side of the clock probe (bench/AudioClockOffset.cpp) for the
// Windows build under Wine: plays the probe's clicks through the winmm device
// and the playback thread, started as the player starts them, and prints the
// clock's readings stamped with the time of day (microseconds since 1970,
// which the Linux side can put on its own steady clock):
//   resume MICROSECONDS        when the sound was started
//   clock MICROSECONDS FRAMES  one reading, half-way through the call
//
//   clock_offset_player.exe SECONDS
#include "audio/AudioClock.h"
#include "audio/Music.h"
#include "audio/Playback.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The probe's track: the same clicks at the same frames.
constexpr int32_t kFirstClick = 4410;
constexpr int32_t kClickSpacing = 11025;
constexpr int32_t kClickFrames = 16;
constexpr int16_t kClickLevel = 20000;

long long NowMicroseconds() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<long long>((ticks - 116444736000000000ull) / 10);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 70.0;
    if (!(seconds >= 1.0)) {
        std::fprintf(stderr, "clock_offset_player: the length must be at least 1 s\n");
        return 2;
    }
    const int32_t totalFrames = static_cast<int32_t>(seconds * kPlaybackFramesPerSecond);
    std::vector<int16_t> track(static_cast<size_t>(totalFrames) * 2, 0);
    for (int32_t at = kFirstClick; at + kClickFrames < totalFrames; at += kClickSpacing)
        std::fill(track.begin() + at * 2, track.begin() + (at + kClickFrames) * 2, kClickLevel);
    MusicBuffer music;
    music.samples = track.data();
    music.channelCount = 2;
    music.totalFrames = totalFrames;

    std::string out;
    out.reserve(static_cast<size_t>(seconds * 1000) * 32);
    if (!StartPlayback(music)) return 1;
    Sleep(300);
    MusicResume();
    out += "resume " + std::to_string(NowMicroseconds()) + "\n";
    for (;;) {
        const long long before = NowMicroseconds();
        const uint32_t frames = ReadAudioClock();
        const long long after = NowMicroseconds();
        if (after - before <= 2000)
            out += "clock " + std::to_string((before + after) / 2) + " " + std::to_string(frames) + "\n";
        if (frames > static_cast<uint32_t>(totalFrames) + 2 * kPlaybackFramesPerSecond) break;
        Sleep(1);
    }
    MusicStop();
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
