#pragma once
// The music under the studio's transport: decoded once, then played from
// whatever sample the picture is at. The device's play position is the clock,
// as in the player; without a device or a music file the wall clock stands in,
// so the show still moves.
//
// Opening and closing a sound device can take a second, so it is done on a
// thread of its own: a seek or a play returns at once, the wall clock counts
// until the device sounds, and the sound joins where the picture has got to.
// A device that cannot be opened is not tried again (and so named once).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "audio/MusicBuffer.h"

class MusicTransport {
public:
    MusicTransport();
    ~MusicTransport();

    // Decodes the music file; false with one line in `error` when it is
    // missing or not Ogg Vorbis (the studio then plays silently).
    bool Load(const std::string& path, std::string& error);

    // Starts the music again at `position` (in samples), sounding or paused.
    void Start(int64_t position, bool playing);
    // Samples heard since the last Start; still while paused.
    int64_t Heard();
    // Whether a sound device plays the music (else the wall clock counts).
    bool audible();
    // The decoded music (empty when none was loaded).
    const MusicBuffer& music() const { return music_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Request {
        int64_t position = 0;
        bool playing = false;
        Clock::time_point at{};
        uint64_t serial = 0;
    };
    void Work();
    // Opens the device for `request`; true once it sounds.
    bool Sound(const Request& request);
    static int64_t SamplesSince(Clock::time_point at);

    MusicBuffer music_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Request wanted_;       // the latest Start
    bool pending_ = false;  // wanted_ not yet taken by the thread
    bool quit_ = false;
    // The device sounds for request `soundSerial_`, which began `offset_`
    // samples after that request was made.
    bool sounding_ = false;
    uint64_t soundSerial_ = 0;
    int64_t offset_ = 0;
    bool noDevice_ = false;
    int64_t lastHeard_ = 0;
    std::thread worker_;  // last: starts once everything above exists
};
