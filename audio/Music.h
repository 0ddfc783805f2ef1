#pragma once

// Reads and decodes data/music.ogg and starts the playback thread, which
// opens the device, queues the first blocks and leaves it paused.
bool MusicStart();
// Starts the sound, and with it the clock, once the device is primed and no
// earlier than 300 ms after MusicStart returned.
void MusicResume();
// Raises the stop flag and waits for the playback thread; false on time-out.
bool MusicStop();
