#pragma once
// The music under the studio's transport: decoded once, then played from
// whatever sample the picture is at. The device's play position is the clock,
// as in the player; without a device or a music file the wall clock stands in,
// so the show still moves.
#include <chrono>
#include <cstdint>
#include <string>

#include "audio/MusicBuffer.h"

class MusicTransport {
public:
    ~MusicTransport();

    // Decodes the music file; false with one line in `error` when it is
    // missing or not Ogg Vorbis (the studio then plays silently).
    bool Load(const std::string& path, std::string& error);

    // Starts the music again at `position` (in samples), sounding or paused.
    void Start(int64_t position, bool playing);
    // Samples heard since the last Start; still while paused.
    int64_t Heard();
    // Whether a sound device plays the music (else the wall clock counts).
    bool audible() const { return audible_; }
    // The decoded music (empty when none was loaded).
    const MusicBuffer& music() const { return music_; }

private:
    void Stop();

    MusicBuffer music_;
    bool audible_ = false;
    bool playing_ = false;
    std::chrono::steady_clock::time_point started_{};
    int64_t lastHeard_ = 0;
};
