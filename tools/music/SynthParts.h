#pragma once
// The building blocks the instruments are made of: oscillators, noise,
// filters, envelopes that always end at zero, and the loop that plays a note.
#include "tools/music/Arrangement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

struct StereoBuffer {
    std::vector<float> left, right;
};

namespace synth {

constexpr double Pi = std::numbers::pi;
constexpr double Rate = SampleRate;

inline double NoteFrequency(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Small, fixed pseudo-random noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// A band-limited sawtooth: the jump is smoothed over one sample (polyBLEP).
class Saw {
public:
    double Next(double frequency) {
        const double step = frequency / Rate;
        double value = 2.0 * phase_ - 1.0;
        if (phase_ < step) {
            const double x = phase_ / step;
            value -= x + x - x * x - 1.0;
        } else if (phase_ > 1.0 - step) {
            const double x = (phase_ - 1.0) / step;
            value -= x * x + x + x + 1.0;
        }
        phase_ += step;
        if (phase_ >= 1.0) phase_ -= 1.0;
        return value;
    }
    void SetPhase(double phase) { phase_ = phase; }

private:
    double phase_ = 0.0;
};

// A sine whose frequency may change from sample to sample.
class Sine {
public:
    double Next(double frequency) {
        const double value = std::sin(2.0 * Pi * phase_);
        phase_ += frequency / Rate;
        phase_ -= std::floor(phase_);
        return value;
    }

private:
    double phase_ = 0.0;
};

// Two one-pole low-passes in a row: 12 dB per octave above the cutoff.
class LowPass {
public:
    double Next(double input, double cutoff) {
        const double k = 1.0 - std::exp(-2.0 * Pi * cutoff / Rate);
        a_ += k * (input - a_);
        b_ += k * (a_ - b_);
        return b_;
    }

private:
    double a_ = 0.0, b_ = 0.0;
};

// A state-variable filter (trapezoidal, stable at any setting) with fixed
// cutoff and resonance; gives low-, band- and high-pass at once.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Svf(double cutoff, double q) : k_(1.0 / q) {
        const double g = std::tan(Pi * cutoff / Rate);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    Out Next(double input) {
        const double v3 = input - c2_;
        const double v1 = a1_ * c1_ + a2_ * v3;
        const double v2 = c2_ + a2_ * c1_ + a3_ * v3;
        c1_ = 2.0 * v1 - c1_;
        c2_ = 2.0 * v2 - c2_;
        return {v2, v1, input - k_ * v1 - v2};
    }

private:
    double k_, a1_, a2_, a3_;
    double c1_ = 0.0, c2_ = 0.0;
};

// Linear attack, hold while the gate is open, then a release that reaches
// zero with zero slope `release` seconds after the gate closes.
inline double Envelope(double t, double gate, double attack, double release) {
    const auto rise = [attack](double at) { return attack > 0 ? std::min(1.0, at / attack) : 1.0; };
    if (t < gate) return rise(t);
    const double after = (t - gate) / release;
    return after >= 1.0 ? 0.0 : rise(gate) * (1.0 - after) * (1.0 - after);
}

// An exponential decay that is faded to exactly zero over its last `fade`
// seconds, so a hit `length` seconds long never stops with a step.
inline double Decay(double t, double rate, double length, double fade) {
    const double tail = (length - t) / fade;
    const double ending = tail >= 1.0 ? 1.0 : tail <= 0.0 ? 0.0 : 0.5 - 0.5 * std::cos(Pi * tail);
    return std::exp(-t * rate) * ending;
}

struct Voice {
    double left = 0, right = 0;
};

// Renders one note sample by sample into `out`, `length` frames long.
template <typename Sample>
void Play(StereoBuffer& out, int64_t start, int64_t length, Sample sample) {
    const int64_t end = std::min<int64_t>(start + length, static_cast<int64_t>(out.left.size()));
    for (int64_t i = std::max<int64_t>(start, 0); i < end; ++i) {
        const Voice v = sample((i - start) / Rate);
        out.left[i] += static_cast<float>(v.left);
        out.right[i] += static_cast<float>(v.right);
    }
}

inline int64_t Frames(double seconds) { return static_cast<int64_t>(seconds * Rate); }

}  // namespace synth
