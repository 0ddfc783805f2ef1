#include "tools/music/Arrangement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int StepsPerBeat = 4;

// The chord's notes in close position between F3 and E4, so that one chord
// moves to the next by small steps whatever the roots do.
std::vector<int> Voicing(const Chord& chord) {
    constexpr int Lowest = 53;  // F3
    std::vector<int> intervals = {0, chord.minor ? 3 : 4, 7};
    if (chord.seventh) intervals.push_back(chord.seventh);
    std::vector<int> tones;
    for (int interval : intervals) tones.push_back(Lowest + ((chord.root + interval - Lowest) % 12 + 12) % 12);
    std::sort(tones.begin(), tones.end());
    return tones;
}

bool SameChord(const Chord& a, const Chord& b) {
    return a.root == b.root && a.minor == b.minor && a.seventh == b.seventh;
}

void AddPad(const Score& score, int64_t framesPerBeat, std::vector<NoteEvent>& events) {
    // One held chord per run of bars with the same chord, so repeats sound legato.
    struct Held {
        Chord chord;
        double from, to;
    };
    std::vector<Held> held;
    for (double beat = 0; beat < score.lengthBeats; beat += 4) {
        const Section* section = score.SectionAt(beat);
        if (!section || !section->pad) continue;
        const Chord chord = score.ChordAt(beat);
        // The last chord is let go at its release beat, so it has died away
        // before the show stops the sound.
        const bool last = score.lastChordFrom >= 0 && beat >= score.lastChordFrom;
        const double to = last ? score.lastChordRelease : std::min(beat + 4, section->to);
        if (!held.empty() && held.back().to == beat && SameChord(held.back().chord, chord))
            held.back().to = to;
        else
            held.push_back({chord, beat, to});
        if (last) break;
    }
    for (const Held& h : held)
        for (int tone : Voicing(h.chord))
            events.push_back({Instrument::Pad, std::llround(h.from * framesPerBeat),
                              std::llround((h.to - h.from) * framesPerBeat), tone, 1.0f, 1.0f});
}

// The parts playing at `beat`: the section's, with every fill that covers the
// beat (from its first beat to the end of that bar) taking its instruments over.
std::vector<std::string> PartsAt(const Score& score, const Section& section, double beat) {
    std::vector<std::string> parts = section.parts;
    for (const Fill& fill : score.fills) {
        if (beat < fill.from || beat >= (std::floor(fill.from / 4) + 1) * 4) continue;
        for (const std::string& name : fill.parts) {
            const Instrument instrument = score.InstrumentOf(name);
            std::erase_if(parts, [&](const std::string& part) { return score.InstrumentOf(part) == instrument; });
            parts.push_back(name);
        }
    }
    return parts;
}

// How much of the written length a melody instrument sounds before its release.
double GateFraction(Instrument instrument) {
    switch (instrument) {
    case Instrument::Bass: return 0.8;
    case Instrument::Bell: return 0.5;
    default: return 0.9;
    }
}

// The note a melody starts on the sixteenth `k`, held over the holds after it.
void AddMelodyNote(const Melody& melody, int64_t k, int64_t framesPerStep, std::vector<NoteEvent>& events) {
    const int64_t stepsPerNote = StepsPerBar / melody.notesPerBar;
    if (k % stepsPerNote != 0) return;
    const auto count = static_cast<int64_t>(melody.notes.size());
    const int64_t index = k / stepsPerNote;
    const int note = melody.notes[index % count];
    if (note < 0) return;
    int64_t length = 1;
    while (length < count && melody.notes[(index + length) % count] == MelodyHold) ++length;
    const auto gate = static_cast<int64_t>(length * stepsPerNote * framesPerStep * GateFraction(melody.instrument));
    events.push_back({melody.instrument, k * framesPerStep, gate, note, 1.0f, 1.0f});
}

}  // namespace

int64_t FramesPerBeat(const Score& score) { return std::llround(SampleRate * 60.0 / score.tempo); }

std::vector<NoteEvent> Arrange(const Score& score) {
    const int64_t framesPerBeat = FramesPerBeat(score);
    const int64_t framesPerStep = framesPerBeat / StepsPerBeat;
    std::vector<NoteEvent> events;
    const auto steps = static_cast<int64_t>(std::ceil(score.lengthBeats * StepsPerBeat));
    for (int64_t k = 0; k < steps; ++k) {
        const double beat = static_cast<double>(k) / StepsPerBeat;
        const Section* section = score.SectionAt(beat);
        if (!section) continue;
        const int64_t start = k * framesPerStep;
        for (const std::string& name : PartsAt(score, *section, beat)) {
            if (const auto melody = score.melodies.find(name); melody != score.melodies.end()) {
                AddMelodyNote(melody->second, k, framesPerStep, events);
                continue;
            }
            const Pattern& pattern = score.patterns.at(name);
            const int velocity = pattern.steps[k % pattern.steps.size()];
            if (velocity == 0) continue;
            NoteEvent hit{pattern.instrument, start, framesPerStep, 0, velocity / 10.0f, 1.0f};
            if (pattern.instrument == Instrument::Pulse) {
                // An arpeggio an octave over the pad; its filter opens over
                // the first eight bars and then stays open.
                const std::vector<int> tones = Voicing(score.ChordAt(beat));
                hit.note = tones[(k / 2) % tones.size()] + 12;
                hit.brightness = static_cast<float>(std::min(1.0, beat / 32.0));
                hit.toLeft = (k / 2) % 2 == 0;
            }
            events.push_back(hit);
        }
    }
    AddPad(score, framesPerBeat, events);
    std::stable_sort(events.begin(), events.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.start < b.start; });
    return events;
}
