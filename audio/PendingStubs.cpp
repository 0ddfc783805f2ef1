// Stand-ins until music and clock land; each goes as its real one arrives.
#include "audio/AudioClock.h"
#include "audio/Music.h"

namespace {
ClockSource clockSource = nullptr;
}

uint32_t ReadAudioClock() { return clockSource ? clockSource() : 0; }
void SetClockSource(ClockSource source) { clockSource = source; }
bool MusicStart() { return false; }
void MusicResume() {}
bool MusicStop() { return true; }
