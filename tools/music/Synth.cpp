#include "tools/music/Synth.h"

#include "tools/music/Drums.h"
#include "tools/music/Reverb.h"

using namespace synth;

namespace {

// A saw over a sine at the same pitch, through a filter that closes after the
// pluck. Long notes fade for longer, so a held last note does not stop short.
void PlayBass(StereoBuffer& out, const NoteEvent& e) {
    Saw saw;
    Sine sub;
    LowPass filter;
    const double frequency = NoteFrequency(e.note), gate = e.gate / Rate;
    const double release = std::clamp(0.25 * gate, 0.05, 0.4);
    Play(out, e.start, e.gate + Frames(release), [&](double t) {
        const double tone = filter.Next(saw.Next(frequency), 200.0 + 1300.0 * std::exp(-t * 14.0));
        const double v = 0.28 * Envelope(t, gate, 0.004, release) * (tone + 0.5 * sub.Next(frequency));
        return Voice{v, v};
    });
}

// Two detuned saws per note, one to each side, darkened and slowly breathing.
void PlayPad(StereoBuffer& out, const NoteEvent& e) {
    Saw left, right;
    right.SetPhase(0.37);
    LowPass filterLeft, filterRight;
    const double frequency = NoteFrequency(e.note), gate = e.gate / Rate, release = 1.5;
    const double detune = std::pow(2.0, 0.12 / 12.0);
    Play(out, e.start, e.gate + Frames(release), [&](double t) {
        const double level = 0.075 * Envelope(t, gate, 0.5, release);
        const double cutoff = 900.0 + 250.0 * std::sin(2.0 * Pi * 0.15 * t);
        const double l = filterLeft.Next(left.Next(frequency / detune), cutoff);
        const double r = filterRight.Next(right.Next(frequency * detune), cutoff);
        return Voice{level * (0.8 * l + 0.2 * r), level * (0.8 * r + 0.2 * l)};
    });
}

void PlayPulse(StereoBuffer& out, const NoteEvent& e) {
    Saw a, b;
    b.SetPhase(0.5);
    LowPass filter;
    const double frequency = NoteFrequency(e.note), gate = e.gate / Rate, release = 0.15;
    const double cutoff = 250.0 + 2400.0 * e.brightness * e.brightness * e.velocity;
    Play(out, e.start, e.gate + Frames(release), [&](double t) {
        const double square = a.Next(frequency) - b.Next(frequency);
        const double v = 0.16 * e.velocity * filter.Next(square, cutoff) * std::exp(-t * 9.0) *
                         Envelope(t, gate, 0.002, release);
        return e.toLeft ? Voice{v, 0.6 * v} : Voice{0.6 * v, v};
    });
}

void PlayLead(StereoBuffer& out, const NoteEvent& e) {
    Saw a, b;
    b.SetPhase(0.21);
    LowPass filter;
    const double gate = e.gate / Rate, release = 0.12;
    Play(out, e.start, e.gate + Frames(release), [&](double t) {
        const double vibrato = t > 0.2 ? 0.15 * std::sin(2.0 * Pi * 5.5 * t) : 0.0;
        const double frequency = NoteFrequency(e.note + vibrato);
        const double tone = a.Next(frequency * 0.9977) + b.Next(frequency * 1.0023);
        const double v = 0.12 * Envelope(t, gate, 0.01, release) * filter.Next(tone, 2600.0);
        return Voice{v, v};
    });
}

// A soft two-operator FM bell: the brightness fades faster than the tone.
void PlayBell(StereoBuffer& out, const NoteEvent& e) {
    Sine carrier, modulator;
    const double frequency = NoteFrequency(e.note), gate = e.gate / Rate, release = 0.4;
    Play(out, e.start, e.gate + Frames(release), [&](double t) {
        const double index = 1.6 * std::exp(-t * 6.0);
        const double tone = carrier.Next(frequency * (1.0 + index * modulator.Next(frequency * 2.0) / 2.0));
        const double v = 0.11 * tone * std::exp(-t * 2.5) * Envelope(t, gate, 0.003, release);
        return Voice{0.7 * v, 1.1 * v};
    });
}

// Ping-pong echo: the first repeat on the left, the next on the right, and
// so on, each a little darker, as a tape echo's repeats are.
void AddEcho(const StereoBuffer& dry, StereoBuffer& out, int64_t delay) {
    const size_t frames = dry.left.size();
    std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
    constexpr float Feedback = 0.42f, Wet = 0.5f;
    LowPass darkenLeft, darkenRight;
    for (size_t i = 0; i < frames; ++i) {
        if (static_cast<int64_t>(i) >= delay) {
            const size_t from = i - static_cast<size_t>(delay);
            left[i] = static_cast<float>(
                darkenLeft.Next(0.5f * (dry.left[from] + dry.right[from]) + Feedback * right[from], 4500.0));
            right[i] = static_cast<float>(darkenRight.Next(Feedback * left[from], 4500.0));
        }
        out.left[i] += dry.left[i] + Wet * left[i];
        out.right[i] += dry.right[i] + Wet * right[i];
    }
}

// How far the chords duck under each kick: the pump of a side-chained mix.
std::vector<float> KickDucking(const std::vector<NoteEvent>& events, size_t frames) {
    std::vector<float> gain(frames, 1.0f);
    const int64_t length = Frames(0.3);
    for (const NoteEvent& e : events) {
        if (e.instrument != Instrument::Kick) continue;
        for (int64_t i = 0; i < length && e.start + i < static_cast<int64_t>(frames); ++i) {
            const double t = i / Rate, x = static_cast<double>(i) / length;
            const double dip = 0.4 * e.velocity * std::min(1.0, t / 0.005) * (1.0 - x) * (1.0 - x);
            gain[e.start + i] = std::min(gain[e.start + i], static_cast<float>(1.0 - dip));
        }
    }
    return gain;
}

// Adds `gain` times `from` into `to`, sample by sample, with a gain per
// frame when `gains` is given.
void Mix(const StereoBuffer& from, StereoBuffer& to, float gain, const std::vector<float>* gains = nullptr) {
    for (size_t i = 0; i < to.left.size(); ++i) {
        const float g = gains ? gain * (*gains)[i] : gain;
        to.left[i] += g * from.left[i];
        to.right[i] += g * from.right[i];
    }
}

}  // namespace

void PlayNote(StereoBuffer& out, const NoteEvent& e, uint32_t seed) {
    if (IsDrum(e.instrument)) return PlayDrum(out, e, seed);
    switch (e.instrument) {
    case Instrument::Bass: PlayBass(out, e); break;
    case Instrument::Pad: PlayPad(out, e); break;
    case Instrument::Pulse: PlayPulse(out, e); break;
    case Instrument::Lead: PlayLead(out, e); break;
    case Instrument::Bell: PlayBell(out, e); break;
    default: break;
    }
}

StereoBuffer Render(const std::vector<NoteEvent>& events, int64_t frames, int64_t echoFrames) {
    // Buses: kick, hats and bass stay dry; snare, toms and crash get some
    // room; pad and pulse duck under the kick; lead and bell go through the
    // echo, and the room hears them too.
    const StereoBuffer silence{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    StereoBuffer mix = silence, roomy = silence, chords = silence, echoed = silence;
    for (size_t i = 0; i < events.size(); ++i) {
        const NoteEvent& e = events[i];
        StereoBuffer* bus = &mix;
        switch (e.instrument) {
        case Instrument::Snare:
        case Instrument::Tom:
        case Instrument::Crash: bus = &roomy; break;
        case Instrument::Pad:
        case Instrument::Pulse: bus = &chords; break;
        case Instrument::Lead:
        case Instrument::Bell: bus = &echoed; break;
        default: break;
        }
        PlayNote(*bus, e, static_cast<uint32_t>(i + 1));
    }
    const std::vector<float> duck = KickDucking(events, mix.left.size());
    StereoBuffer lead = silence;
    AddEcho(echoed, lead, echoFrames);
    StereoBuffer send = silence;
    Mix(roomy, send, 0.5f);
    Mix(chords, send, 0.6f, &duck);
    Mix(lead, send, 0.6f);
    Mix(roomy, mix, 1.0f);
    Mix(chords, mix, 1.0f, &duck);
    Mix(lead, mix, 1.0f);
    AddReverb(send, mix, 1.0f);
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
