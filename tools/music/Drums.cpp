#include "tools/music/Drums.h"

using namespace synth;

namespace {

// A sine falling from a click to 45 Hz, with a short noise tick for the beater.
void PlayKick(StereoBuffer& out, const NoteEvent& e, uint32_t seed) {
    Sine body;
    Noise noise(seed);
    LowPass tick;
    constexpr double Length = 0.5;
    Play(out, e.start, Frames(Length), [&](double t) {
        const double pitch = 45.0 + 110.0 * std::exp(-t * 30.0);
        const double beater = tick.Next(noise.Next(), 3000.0) * std::exp(-t * 250.0);
        const double v = e.velocity * (0.55 * body.Next(pitch) + 0.25 * beater) * Decay(t, 8.0, Length, 0.12);
        return Voice{v, v};
    });
}

// A tuned drum body (two modes falling a little in pitch) under a band of
// noise, the wires, that is bright but stops short of the top octave.
void PlaySnare(StereoBuffer& out, const NoteEvent& e, uint32_t seed) {
    Sine low, high;
    Noise noise(seed);
    Svf band(2600.0, 0.8);
    LowPass top;
    constexpr double Length = 0.28;
    Play(out, e.start, Frames(Length), [&](double t) {
        const double drop = 1.0 + 0.25 * std::exp(-t * 40.0);
        const double body = 0.5 * low.Next(185.0 * drop) * Decay(t, 22.0, Length, 0.05) +
                            0.25 * high.Next(330.0 * drop) * Decay(t, 35.0, Length, 0.05);
        const double wires = top.Next(band.Next(noise.Next()).band, 7000.0) * Decay(t, 16.0, Length, 0.08);
        const double v = e.velocity * 0.5 * (body + 1.4 * wires);
        return Voice{v, v};
    });
}

// Six square waves at unrelated pitches, as in the classic analogue hats,
// with a little noise, kept between about 5 and 9 kHz.
double Metal(double t) {
    static const double pitches[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double sum = 0;
    for (double pitch : pitches) sum += std::fmod(t * pitch * 2.7, 1.0) < 0.5 ? 1.0 : -1.0;
    return sum / 6.0;
}

void PlayHat(StereoBuffer& out, const NoteEvent& e, uint32_t seed, double length, double rate, double level) {
    Noise noise(seed);
    Svf high(5500.0, 0.9);
    LowPass top;
    Play(out, e.start, Frames(length), [&](double t) {
        const double shimmer = high.Next(0.6 * Metal(t) + 0.5 * noise.Next()).high;
        const double v = e.velocity * level * top.Next(shimmer, 9000.0) * Decay(t, rate, length, 0.3 * length);
        return Voice{0.8 * v, 1.2 * v};
    });
}

// A tom: a sine that settles on its note, with a breath of noise.
void PlayTom(StereoBuffer& out, const NoteEvent& e, uint32_t seed) {
    Sine body;
    Noise noise(seed);
    LowPass soft;
    const double frequency = NoteFrequency(e.note);
    constexpr double Length = 0.45;
    Play(out, e.start, Frames(Length), [&](double t) {
        const double pitch = frequency * (1.0 + 0.5 * std::exp(-t * 25.0));
        const double v = e.velocity * (0.3 * body.Next(pitch) + 0.05 * soft.Next(noise.Next(), 1500.0)) *
                         Decay(t, 8.0, Length, 0.1);
        return Voice{1.1 * v, 0.9 * v};
    });
}

}  // namespace

bool IsDrum(Instrument instrument) {
    switch (instrument) {
    case Instrument::Kick:
    case Instrument::Snare:
    case Instrument::Hat:
    case Instrument::OpenHat:
    case Instrument::Crash:
    case Instrument::Tom: return true;
    default: return false;
    }
}

void PlayDrum(StereoBuffer& out, const NoteEvent& hit, uint32_t seed) {
    switch (hit.instrument) {
    case Instrument::Kick: PlayKick(out, hit, seed); break;
    case Instrument::Snare: PlaySnare(out, hit, seed); break;
    case Instrument::Hat: PlayHat(out, hit, seed, 0.07, 45.0, 0.45); break;
    case Instrument::OpenHat: PlayHat(out, hit, seed, 0.35, 9.0, 0.2); break;
    case Instrument::Crash: PlayHat(out, hit, seed, 1.8, 2.2, 0.16); break;
    case Instrument::Tom: PlayTom(out, hit, seed); break;
    default: break;
    }
}
