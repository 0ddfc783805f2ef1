#include "tools/music/Limiter.h"

#include <deque>

namespace {

constexpr size_t Window = 96;  // frames of look-ahead: about 2 ms
constexpr double ReleaseDbPerSecond = 40.0;  // 4 dB of reduction are gone in 0.1 s

// For every i the smallest of values[i - window + 1 .. i] (a sliding minimum).
std::vector<float> TrailingMinimum(const std::vector<float>& values, size_t window) {
    std::vector<float> out(values.size());
    std::deque<size_t> candidates;  // indices whose values rise from front to back
    for (size_t i = 0; i < values.size(); ++i) {
        while (!candidates.empty() && values[candidates.back()] >= values[i]) candidates.pop_back();
        candidates.push_back(i);
        if (candidates.front() + window <= i) candidates.pop_front();
        out[i] = values[candidates.front()];
    }
    return out;
}

}  // namespace

void Limit(StereoBuffer& mix, float ceiling) {
    const size_t frames = mix.left.size();
    std::vector<float> needed(frames);
    for (size_t i = 0; i < frames; ++i) {
        const float peak = std::max(std::fabs(mix.left[i]), std::fabs(mix.right[i]));
        needed[i] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    // Every gain of the window after a peak is at most what the peak needs,
    // and rises again at a steady rate in decibels until it is back at 1 ...
    std::vector<float> held = TrailingMinimum(needed, Window);
    const double rise = std::pow(10.0, ReleaseDbPerSecond / 20.0 / synth::Rate);
    double gain = 1.0;
    for (size_t i = 0; i < frames; ++i) {
        gain = std::min({1.0, gain * rise, static_cast<double>(held[i])});
        held[i] = static_cast<float>(gain);
    }
    // ... so the gain of a frame, the average of the window that starts at
    // it, is at most what any peak in that window needs, and it falls
    // smoothly ahead of the peak instead of at once.
    double sum = 0;
    for (size_t i = frames; i-- > 0;) {
        sum += held[i];
        if (i + Window < frames) sum -= held[i + Window];
        const auto gain = static_cast<float>(sum / static_cast<double>(std::min(Window, frames - i)));
        mix.left[i] *= gain;
        mix.right[i] *= gain;
    }
}
