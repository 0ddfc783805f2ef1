#pragma once
#include <cstddef>
#include <cstdint>

// The whole track, decoded up front so that nothing is decoded while frames
// are drawn. Written once before the playback thread starts, read-only after.
struct MusicBuffer {
    int16_t* samples = nullptr;  // interleaved, channel 0 first; never freed
    int32_t channelCount = 0;
    int32_t totalFrames = 0;     // the decoder's negative result when decoding failed
};

extern MusicBuffer musicBuffer;

// Decodes a whole Ogg Vorbis stream held in memory into `music`; returns the
// frames per channel, or -1 for data that is not Ogg Vorbis, -2 when memory
// ran out. The stream's own sample rate is not reported: the device always
// plays at 44100 frames per second.
int32_t DecodeMusic(const uint8_t* data, size_t length, MusicBuffer& music);
