#pragma once
// The show's music as written in its text score: tempo, chords, one-bar
// patterns, the lead melody and the sections saying which parts play when.
#include <map>
#include <set>
#include <string>
#include <vector>

struct Chord {
    int root = 0;  // MIDI note of the root in octave 3 (D3 = 50)
    bool minor = false;
};

struct Section {
    double from = 0, to = 0;  // beats
    std::set<std::string> parts;
    int leadShift = 0;  // semitones, from "lead+N"
};

constexpr int MelodyRest = -1;
constexpr int MelodyHold = -2;

struct Score {
    double tempo = 0;        // beats per minute
    double lengthBeats = 0;  // how much to render
    std::vector<Chord> chords;
    Chord lastChord;
    double lastChordFrom = -1;  // beat; negative when the score has none
    std::map<std::string, std::string> patterns;  // 16 steps of 'x', 'o' or '.'
    std::vector<int> melody;  // per eighth note: a MIDI note, MelodyRest or MelodyHold
    std::vector<Section> sections;

    // The chord of the bar holding `beat`.
    Chord ChordAt(double beat) const;
    // The section holding `beat`, or null past the last one.
    const Section* SectionAt(double beat) const;
};

// Parses a whole score. On a fault returns false with "line N: what" in error.
bool ParseScore(const std::string& text, Score& score, std::string& error);

// "D5", "C#5", "Bb4" as a MIDI note number (A4 = 69); -1 when malformed.
int ParseNoteName(const std::string& name);
