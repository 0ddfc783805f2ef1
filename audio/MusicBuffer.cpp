#include "audio/MusicBuffer.h"

#include <climits>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

MusicBuffer musicBuffer;

int32_t DecodeMusic(const uint8_t* data, size_t length, MusicBuffer& music) {
    // The decoder counts bytes in an int; a larger file cannot be a track we play.
    if (length > static_cast<size_t>(INT_MAX)) return -1;
    int channels = 0;
    int sampleRate = 0;  // deliberately unused, see the header
    short* samples = nullptr;
    int frames = stb_vorbis_decode_memory(data, static_cast<int>(length), &channels, &sampleRate, &samples);
    music.totalFrames = frames;
    if (frames >= 0) {
        music.samples = samples;
        music.channelCount = channels;
    }
    return frames;
}
