#pragma once
#include "audio/AudioClock.h"
#include "audio/Playback.h"
#include "audio/SteadyFrameClock.h"

// The one way tests put the engine's test hooks in place: for the life of a
// scope, with the default back at its end, also when an ASSERT leaves the
// test early, so no test runs on a clock or device a failed one left behind.
template <typename Value, void (*Install)(Value), Value Default = Value{}>
class ScopedHook {
public:
    explicit ScopedHook(Value value) { Install(value); }
    ~ScopedHook() { Install(Default); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;
};

using ScopedClockSource = ScopedHook<ClockSource, HookClockSource>;
using ScopedMicrosecondSource = ScopedHook<MicrosecondSource, HookMicrosecondSource>;
using ScopedMusicStopTimeout = ScopedHook<uint32_t, HookMusicStopTimeout, DefaultMusicStopTimeout>;
// A real device of a chosen kind (the fakes go through UseFakeWaveOut).
using ScopedWaveOutFactory = ScopedHook<WaveOutFactory, HookWaveOutFactory>;
