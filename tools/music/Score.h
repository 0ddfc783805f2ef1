#pragma once
// The show's music as written in its text score: tempo, chords, drum and
// pulse patterns with velocities, melodies, fills, and the sections saying
// which parts play when.
#include <map>
#include <string>
#include <vector>

constexpr int StepsPerBar = 16;  // sixteenth notes

// Every sound the synthesizer knows; a part's name starts with one of them.
enum class Instrument { Kick, Snare, Hat, OpenHat, Crash, Tom, Bass, Pad, Pulse, Lead, Bell };

struct Chord {
    int root = 0;  // MIDI note of the root in octave 3 (D3 = 50)
    bool minor = false;
    int seventh = 0;  // semitones above the root: 10, 11, or 0 for none
};

// Sixteenth steps, one bar after another: 0 rests, otherwise a velocity 1..10.
struct Pattern {
    Instrument instrument;
    std::vector<int> steps;
};

constexpr int MelodyRest = -1;
constexpr int MelodyHold = -2;

struct Melody {
    Instrument instrument;
    int notesPerBar = 8;
    std::vector<int> notes;  // a MIDI note, MelodyRest or MelodyHold each
};

struct Section {
    double from = 0, to = 0;  // beats
    bool pad = false;
    std::vector<std::string> parts;  // names of patterns and melodies
};

// From `from` to the end of its bar the parts replace whatever their
// instruments play in the section, or join it.
struct Fill {
    double from = 0;
    std::vector<std::string> parts;
};

// Scores are refused outside these before anything is rendered.
constexpr double MinTempo = 20;
constexpr double MaxTempo = 1000;
constexpr double MaxSeconds = 20 * 60;

struct Score {
    double tempo = 0;        // beats per minute
    double lengthBeats = 0;  // how much to render
    std::vector<Chord> chords;
    Chord lastChord;
    double lastChordFrom = -1, lastChordRelease = -1;  // beats, the first on a bar; negative when none
    std::map<std::string, Pattern> patterns;
    std::map<std::string, Melody> melodies;
    std::vector<Section> sections;
    std::vector<Fill> fills;

    // The chord of the bar holding `beat`.
    Chord ChordAt(double beat) const;
    // The section holding `beat`, or null past the last one.
    const Section* SectionAt(double beat) const;
    // The instrument of a pattern or melody the score defines.
    Instrument InstrumentOf(const std::string& part) const;
};

// Parses a whole score. On a fault returns false with "line N: what" in error.
bool ParseScore(const std::string& text, Score& score, std::string& error);

// "D5", "C#5", "Bb4" as a MIDI note number (A4 = 69); -1 when malformed.
int ParseNoteName(const std::string& name);
