#include "tools/music/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Rate = SampleRate;

double NoteFrequency(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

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

// Linear attack, hold while the gate is open, exponential-looking release.
double Envelope(double t, double gate, double attack, double release) {
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (t < gate) return rise;
    const double after = (t - gate) / release;
    return after >= 1.0 ? 0.0 : rise * (1.0 - after) * (1.0 - after);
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

void PlayKick(StereoBuffer& out, const NoteEvent& e, uint32_t seed) {
    double phase = 0;
    Noise noise(seed);
    Play(out, e.start, static_cast<int64_t>(0.45 * Rate), [&](double t) {
        phase += 2.0 * Pi * (42.0 + 120.0 * std::exp(-t * 28.0)) / Rate;
        const double v = 0.5 * std::sin(phase) * std::exp(-t * 6.5) + 0.05 * noise.Next() * std::exp(-t * 300.0);
        return Voice{v, v};
    });
}

// Noise with its lows taken out: each sample less `keep` of the one before.
class ThinNoise {
public:
    ThinNoise(uint32_t seed, float keep) : noise_(seed), keep_(keep) {}
    float Next() {
        const float n = noise_.Next();
        const float v = n - keep_ * previous_;
        previous_ = n;
        return v;
    }

private:
    Noise noise_;
    float keep_;
    float previous_ = 0.0f;
};

void PlaySnare(StereoBuffer& out, const NoteEvent& e, uint32_t seed) {
    ThinNoise noise(seed, 0.6f);
    Play(out, e.start, static_cast<int64_t>(0.3 * Rate), [&](double t) {
        const double rattle = noise.Next() * std::exp(-t * 14.0);
        const double v = 0.18 * std::sin(2.0 * Pi * 190.0 * t) * std::exp(-t * 30.0) + 0.2 * rattle;
        return Voice{v, v};
    });
}

void PlayHat(StereoBuffer& out, const NoteEvent& e, uint32_t seed) {
    ThinNoise noise(seed, 1.0f);
    Play(out, e.start, static_cast<int64_t>(0.09 * Rate), [&](double t) {
        const double v = 0.06 * noise.Next() * std::exp(-t * 55.0);
        return Voice{0.8 * v, 1.2 * v};
    });
}

void PlayBass(StereoBuffer& out, const NoteEvent& e) {
    Saw saw;
    LowPass filter;
    const double frequency = NoteFrequency(e.note), gate = e.gate / Rate, release = 0.05;
    Play(out, e.start, e.gate + static_cast<int64_t>(release * Rate), [&](double t) {
        const double v = filter.Next(saw.Next(frequency), 180.0 + 1100.0 * std::exp(-t * 12.0));
        const double level = 0.3 * Envelope(t, gate, 0.004, release) * v;
        return Voice{level, level};
    });
}

void PlayPad(StereoBuffer& out, const NoteEvent& e) {
    Saw left, right;
    right.SetPhase(0.37);
    LowPass filterLeft, filterRight;
    const double frequency = NoteFrequency(e.note), gate = e.gate / Rate, release = 2.5;
    const double detune = std::pow(2.0, 0.12 / 12.0);
    Play(out, e.start, e.gate + static_cast<int64_t>(release * Rate), [&](double t) {
        const double level = 0.08 * Envelope(t, gate, 0.4, release);
        const double l = filterLeft.Next(left.Next(frequency / detune), 950.0);
        const double r = filterRight.Next(right.Next(frequency * detune), 950.0);
        return Voice{level * (0.8 * l + 0.2 * r), level * (0.8 * r + 0.2 * l)};
    });
}

void PlayPulse(StereoBuffer& out, const NoteEvent& e, bool toLeft) {
    Saw a, b;
    b.SetPhase(0.5);
    LowPass filter;
    const double frequency = NoteFrequency(e.note), cutoff = 250.0 + 2600.0 * e.brightness * e.brightness;
    Play(out, e.start, e.gate + static_cast<int64_t>(0.2 * Rate), [&](double t) {
        const double square = a.Next(frequency) - b.Next(frequency);
        const double v = 0.16 * filter.Next(square, cutoff) * std::exp(-t * 9.0);
        return toLeft ? Voice{v, 0.6 * v} : Voice{0.6 * v, v};
    });
}

void PlayLead(StereoBuffer& out, const NoteEvent& e) {
    Saw a, b;
    b.SetPhase(0.21);
    LowPass filter;
    const double gate = e.gate / Rate, release = 0.12;
    Play(out, e.start, e.gate + static_cast<int64_t>(release * Rate), [&](double t) {
        const double vibrato = t > 0.2 ? 0.15 * std::sin(2.0 * Pi * 5.5 * t) : 0.0;
        const double frequency = NoteFrequency(e.note + vibrato);
        const double tone = a.Next(frequency * 0.9977) + b.Next(frequency * 1.0023);
        const double v = 0.12 * Envelope(t, gate, 0.01, release) * filter.Next(tone, 2800.0);
        return Voice{v, v};
    });
}

// Ping-pong echo: the first repeat on the left, the next on the right, and so on.
void AddEcho(const StereoBuffer& dry, StereoBuffer& out, int64_t delay) {
    const size_t frames = dry.left.size();
    std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
    constexpr float Feedback = 0.42f, Wet = 0.55f;
    for (size_t i = 0; i < frames; ++i) {
        if (static_cast<int64_t>(i) >= delay) {
            const size_t from = i - static_cast<size_t>(delay);
            left[i] = 0.5f * (dry.left[from] + dry.right[from]) + Feedback * right[from];
            right[i] = Feedback * left[from];
        }
        out.left[i] += dry.left[i] + Wet * left[i];
        out.right[i] += dry.right[i] + Wet * right[i];
    }
}

}  // namespace

StereoBuffer Render(const std::vector<NoteEvent>& events, int64_t frames, int64_t echoFrames) {
    StereoBuffer mix{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    StereoBuffer lead = mix;
    for (size_t i = 0; i < events.size(); ++i) {
        const NoteEvent& e = events[i];
        const auto seed = static_cast<uint32_t>(i + 1);
        switch (e.instrument) {
        case Instrument::Kick: PlayKick(mix, e, seed); break;
        case Instrument::Snare: PlaySnare(mix, e, seed); break;
        case Instrument::Hat: PlayHat(mix, e, seed); break;
        case Instrument::Bass: PlayBass(mix, e); break;
        case Instrument::Pad: PlayPad(mix, e); break;
        case Instrument::Pulse: PlayPulse(mix, e, i % 2 == 0); break;
        case Instrument::Lead: PlayLead(lead, e); break;
        }
    }
    AddEcho(lead, mix, echoFrames);
    return mix;
}

float Peak(const StereoBuffer& buffer) {
    float peak = 0.0f;
    for (float v : buffer.left) peak = std::max(peak, std::fabs(v));
    for (float v : buffer.right) peak = std::max(peak, std::fabs(v));
    return peak;
}

void Scale(StereoBuffer& buffer, float gain) {
    for (float& v : buffer.left) v *= gain;
    for (float& v : buffer.right) v *= gain;
}
