/*
 * Builds interleaved test audio in which each channel adds three sines based on 220 Hz times its
 * channel number, shaped by a slow swell.
 */
#include "tests/support/VorbisEncode.h"

#include <cmath>
#include <numbers>

std::vector<float> SynthesiseTones(int64_t frames, int channels, int framesPerSecond) {
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    const double rate = framesPerSecond;
    for (int64_t frame = 0; frame < frames; ++frame) {
        double t = frame / rate;
        // The swell runs from 0.2 to 1.0 with a four-second cycle.
        double swell = 0.6 + 0.4 * std::sin(2.0 * std::numbers::pi * 0.25 * t);
        for (int channel = 0; channel < channels; ++channel) {
            double base = 220.0 * (channel + 1);
            double value = std::sin(2.0 * std::numbers::pi * base * t) + 0.5 * std::sin(2.0 * std::numbers::pi * base * 1.5 * t) +
                           0.25 * std::sin(2.0 * std::numbers::pi * (base * 2.0 + 3.0 * std::sin(t)) * t);
            // The sum of the sines peaks at 1 + 0.5 + 0.25 = 1.75, and 1.75 × 0.3 × 1.0 = 0.525,
            // which stays inside -1..1.
            samples[static_cast<size_t>(frame * channels + channel)] = static_cast<float>(0.3 * swell * value);
        }
    }
    return samples;
}
