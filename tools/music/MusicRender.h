#pragma once
// The whole path from a score to the music file the player reads.
#include "tools/music/Score.h"

#include <cstdint>
#include <string>
#include <vector>

// The loudest a decoded sample may be: -1 dBFS.
constexpr float PeakCeiling = 0.891f;

struct RenderedMusic {
    std::vector<uint8_t> ogg;  // stereo, 44100 frames per second
    double seconds = 0;
    float decodedPeak = 0;  // of the file as a decoder reads it back, 1 = full scale
};

// Renders, encodes, and decodes the result again to make sure the encoder's
// overshoot keeps its peaks under PeakCeiling; false with a reason otherwise.
bool RenderMusic(const Score& score, RenderedMusic& music, std::string& error);
