#pragma once
#include <cstdint>

// Microseconds on a clock that never goes back; tests put one of their own in
// place, null puts the system's steady clock back.
using MicrosecondSource = int64_t (*)();
void SetMicrosecondSource(MicrosecondSource source);
int64_t NowMicroseconds();

// Stands in for the music device when there is no sound to follow: counts
// frames at the device's 44100 per second from a given frame, starting now.
class SteadyFrameClock {
public:
    void StartAt(uint32_t frame);
    void Stop() { running = false; }
    bool Running() const { return running; }
    // 0 while stopped; stays at the largest count once that is reached.
    uint32_t Read() const;

private:
    bool running = false;
    uint32_t startFrame = 0;
    int64_t startMicroseconds = 0;
};
