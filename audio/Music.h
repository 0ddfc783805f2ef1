#pragma once
#include <cstdint>

// Relative to the working folder.
constexpr const char* kMusicFile = "data/music.ogg";

// Reads and decodes data/music.ogg and starts the playback thread, which
// opens the device, queues the first blocks and leaves it paused.
bool MusicStart();
// The pause between MusicStart and the sound: the playback thread opens and
// primes the device meanwhile.
constexpr uint32_t MusicStartPauseMilliseconds = 300;

// Starts the sound, and with it the clock, once the device is primed and no
// earlier than MusicStartPauseMilliseconds after MusicStart returned.
void MusicResume();
// Raises the stop flag and waits for the playback thread; false on time-out.
bool MusicStop();
