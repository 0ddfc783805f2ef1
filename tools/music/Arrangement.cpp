#include "tools/music/Arrangement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int StepsPerBar = 16;
constexpr int StepsPerBeat = 4;

bool Plays(const Section& section, const char* part) { return section.parts.count(part) != 0; }

bool Hit(const Score& score, const char* pattern, int step) { return score.patterns.at(pattern)[step] != '.'; }

// Steps from `step` to the next hit of the pattern or the bar's end.
int StepsToNextHit(const std::string& pattern, int step) {
    int next = step + 1;
    while (next < StepsPerBar && pattern[next] == '.') ++next;
    return next - step;
}

std::vector<int> ChordTones(const Chord& chord) {
    return {chord.root, chord.root + (chord.minor ? 3 : 4), chord.root + 7, chord.root + 12};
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
        if (!section || !Plays(*section, "pad")) continue;
        const Chord chord = score.ChordAt(beat);
        const double to = std::min(beat + 4, section->to);
        if (!held.empty() && held.back().to == beat && held.back().chord.root == chord.root &&
            held.back().chord.minor == chord.minor)
            held.back().to = to;
        else
            held.push_back({chord, beat, to});
    }
    for (const Held& h : held)
        for (int tone : ChordTones(h.chord))
            events.push_back({Instrument::Pad, std::llround(h.from * framesPerBeat),
                              std::llround((h.to - h.from) * framesPerBeat), tone, 1.0f});
}

// The lead note starting on this eighth, held over the holds that follow it.
void AddLead(const Score& score, const Section& section, int64_t eighth, int64_t framesPerEighth,
             std::vector<NoteEvent>& events) {
    const size_t count = score.melody.size();
    const int note = score.melody[eighth % count];
    if (note < 0) return;
    int64_t length = 1;
    while (length < static_cast<int64_t>(count) && score.melody[(eighth + length) % count] == MelodyHold) ++length;
    events.push_back({Instrument::Lead, eighth * framesPerEighth, length * framesPerEighth * 9 / 10,
                      note + section.leadShift, 1.0f});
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
        const int step = static_cast<int>(k % StepsPerBar);
        const int64_t start = k * framesPerStep;
        const Chord chord = score.ChordAt(beat);
        // Fills end the melody's eight-bar phrases, which start on bar 0.
        const bool fillBar = Plays(*section, "fill") && (k / StepsPerBar) % 8 == 7;

        if (Plays(*section, "kick") && Hit(score, "kick", step)) events.push_back({Instrument::Kick, start, 0, 0, 1});
        if (Plays(*section, "snare") && Hit(score, fillBar ? "fill" : "snare", step))
            events.push_back({Instrument::Snare, start, 0, 0, 1});
        if (Plays(*section, "hats") && Hit(score, "hats", step)) events.push_back({Instrument::Hat, start, 0, 0, 1});
        if (Plays(*section, "bass") && Hit(score, "bass", step)) {
            const std::string& pattern = score.patterns.at("bass");
            const int note = chord.root - 12 + (pattern[step] == 'o' ? 12 : 0);
            events.push_back({Instrument::Bass, start, StepsToNextHit(pattern, step) * framesPerStep * 3 / 4, note, 1});
        }
        if (Plays(*section, "pulse") && Hit(score, "pulse", step)) {
            const std::vector<int> tones = ChordTones(chord);
            // The filter opens over the first eight bars and then stays open.
            const float opened = static_cast<float>(std::min(1.0, beat / 32.0));
            events.push_back({Instrument::Pulse, start, framesPerStep, tones[(k / 2) % tones.size()] + 12, opened});
        }
        if (Plays(*section, "lead") && k % 2 == 0) AddLead(score, *section, k / 2, framesPerStep * 2, events);
    }
    AddPad(score, framesPerBeat, events);
    std::stable_sort(events.begin(), events.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.start < b.start; });
    return events;
}
