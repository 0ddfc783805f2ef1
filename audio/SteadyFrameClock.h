#pragma once
#include <cstdint>

// Microseconds on a clock that never goes back.
int64_t NowMicroseconds();

// Test hook: the clock tests put a clock of their own in place (through
// tests/support/ScopedHook.h) to step time without waiting; null puts the
// system's steady clock back.
using MicrosecondSource = int64_t (*)();
void HookMicrosecondSource(MicrosecondSource source);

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
