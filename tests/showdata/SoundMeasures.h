#pragma once
// Measures of a decoded piece of music, as a listener's meter would take
// them: levels over stretches of time and the power in a band of frequencies.
#include <cstdint>
#include <string>
#include <vector>

struct DecodedMusic {
    int channels = 0, rate = 0;
    std::vector<float> samples;  // interleaved, -1..1
    int64_t Frames() const { return channels ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// Decodes an Ogg Vorbis file as the player does; empty when it does not decode.
DecodedMusic DecodeMusic(const std::string& ogg);

// Largest absolute sample, in dB relative to full scale.
double PeakDb(const DecodedMusic& music);

// RMS level of frames [from, to) over all channels, in dB relative to full scale.
double RmsDb(const DecodedMusic& music, int64_t from, int64_t to);

// Level of the frequencies in [lowHz, highHz) over frames [from, to), in dB:
// the power of a windowed spectrum averaged over blocks of 4096 frames.
double BandDb(const DecodedMusic& music, int64_t from, int64_t to, double lowHz, double highHz);
