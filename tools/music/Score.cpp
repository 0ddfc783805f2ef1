/*
 * Turns a line-based text score into a Score. Each line loses its comment and is split into words,
 * and its first word picks a parser that sets or appends to one part of the Score. Parsing stops
 * at the first fault, with the line number and a reason. A pattern or melody named on several
 * lines grows bar by bar, and sections and fills may only name parts defined on earlier lines.
 * After the last line, ParseScore checks that tempo, length, chords and a section exist and that
 * the piece fits within MaxSeconds. The lookups then rely on this, for example on chords never
 * being empty.
 */
#include "tools/music/Score.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

struct Named {
    const char* name;
    Instrument instrument;
};
// Patterns play unpitched hits (the pulse takes its notes from the chord);
// melodies play written notes.
constexpr Named PatternInstruments[] = {{"kick", Instrument::Kick},   {"snare", Instrument::Snare},
                                        {"hat", Instrument::Hat},     {"openhat", Instrument::OpenHat},
                                        {"crash", Instrument::Crash}, {"pulse", Instrument::Pulse}};
constexpr Named MelodyInstruments[] = {
    {"tom", Instrument::Tom}, {"bass", Instrument::Bass}, {"lead", Instrument::Lead}, {"bell", Instrument::Bell}};

// The instrument named by the part of `name` before its first dot.
template <size_t N>
bool InstrumentNamed(const std::string& name, const Named (&table)[N], Instrument& instrument) {
    // Only the text before the first dot is matched, so "kick.fill" and "kick" both play the kick;
    // a name without a dot is matched whole.
    const std::string head = name.substr(0, name.find('.'));
    for (const Named& entry : table)
        if (head == entry.name) return instrument = entry.instrument, true;
    return false;
}

// Semitone of a note letter with its optional sharp or flat; consumes them.
int PitchClass(const std::string& text, size_t& at) {
    // Indexed by letter minus 'A'. For example "Bb" gives 11 for B, and the flat makes it 10.
    static const int letters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (at >= text.size() || text[at] < 'A' || text[at] > 'G') return -1;
    int pitch = letters[text[at++] - 'A'];
    if (at < text.size() && text[at] == '#') ++pitch, ++at;
    else if (at < text.size() && text[at] == 'b') --pitch, ++at;
    return pitch;
}

// "Dm", "Bbmaj7", "A7", "Gm7".
bool ParseChord(const std::string& name, Chord& chord) {
    size_t at = 0;
    const int pitch = PitchClass(name, at);
    if (pitch < 0) return false;
    // Adding 12 before the modulo keeps a flat below C in range: "Cb" gives -1, which becomes 11,
    // so the root is 59. Roots therefore lie in 48..59.
    chord.root = 48 + (pitch + 12) % 12;
    // Checking for "maj7" first stops its 'm' from being read as minor. "Bbmaj7" stays major with
    // seventh 11, while "Dm7" is minor with root 50 and seventh 10.
    chord.minor = name.compare(at, 4, "maj7") != 0 && at < name.size() && name[at] == 'm';
    if (chord.minor) ++at;
    const std::string rest = name.substr(at);
    chord.seventh = rest == "7" ? 10 : rest == "maj7" ? 11 : 0;
    // A chord is accepted only when nothing follows the quality, or exactly "7" or "maj7" does;
    // "Dsus" is refused.
    return rest.empty() || chord.seventh != 0;
}

bool ParseNumber(const std::string& word, double& value) {
    std::istringstream in(word);
    // The whole word must be consumed, so "12abc" fails. Infinities and NaN are refused as well.
    return (in >> value) && in.eof() && std::isfinite(value);
}

// One sixteenth step: '.' rests, '1'..'9' play at that many tenths, 'x' at full.
int StepVelocity(char c) {
    if (c == '.') return 0;
    if (c == 'x') return 10;
    if (c >= '1' && c <= '9') return c - '0';
    // Any other character gives -1, which ParsePattern reports as a fault.
    return -1;
}

bool ParsePattern(std::istringstream& words, Score& score, std::string& why) {
    std::string name, word;
    Instrument instrument;
    if (!(words >> name) || !InstrumentNamed(name, PatternInstruments, instrument))
        return why = "pattern needs a name starting with kick, snare, hat, openhat, crash or pulse", false;
    Pattern added{instrument, {}};
    // Steps may be spread over any number of words, so "x... x..." and "x...x..." give the same
    // eight steps.
    while (words >> word)
        for (char c : word) {
            const int velocity = StepVelocity(c);
            if (velocity < 0) return why = std::string("pattern step ") + c + " is not ., 1-9 or x", false;
            added.steps.push_back(velocity);
        }
    // The bar check covers only this line's steps, so every line adds whole bars to the pattern.
    if (added.steps.empty() || added.steps.size() % StepsPerBar != 0)
        return why = "pattern " + name + " is not whole bars of 16 steps", false;
    // When the pattern already exists, try_emplace keeps the existing one, and this line's bars
    // are appended after its earlier ones.
    Pattern& pattern = score.patterns.try_emplace(name, Pattern{instrument, {}}).first->second;
    pattern.steps.insert(pattern.steps.end(), added.steps.begin(), added.steps.end());
    return true;
}

bool ParseMelody(std::istringstream& words, Score& score, std::string& why) {
    std::string name, perBar, word;
    Instrument instrument;
    double notesPerBar = 0;
    if (!(words >> name) || !InstrumentNamed(name, MelodyInstruments, instrument))
        return why = "melody needs a name starting with tom, bass, lead or bell", false;
    if (!(words >> perBar) || !ParseNumber(perBar, notesPerBar) || !(notesPerBar == 1 || notesPerBar == 2 ||
                                                                      notesPerBar == 4 || notesPerBar == 8 ||
                                                                      notesPerBar == 16))
        return why = "melody " + name + " needs its notes per bar: 1, 2, 4, 8 or 16", false;
    std::vector<int> notes;
    while (words >> word) {
        // Bar marks are skipped and not checked against notesPerBar. Only the total count at the
        // end decides whether the bars are whole.
        if (word == "|") continue;
        if (word == "-") notes.push_back(MelodyHold);
        else if (word == ".") notes.push_back(MelodyRest);
        else if (const int note = ParseNoteName(word); note >= 0) notes.push_back(note);
        else return why = "unknown note " + word, false;
    }
    // For example, at 8 notes per bar, 16 notes make two bars, but 12 are refused.
    if (notes.empty() || notes.size() % static_cast<size_t>(notesPerBar) != 0)
        return why = "melody " + name + " is not whole bars of " + perBar + " notes", false;
    auto [at, added] = score.melodies.try_emplace(name, Melody{instrument, static_cast<int>(notesPerBar), {}});
    // Appending bars of a different note length would misplace every later note, so a repeated
    // melody must keep its first notes per bar.
    if (at->second.notesPerBar != notesPerBar) return why = "melody " + name + " changes its notes per bar", false;
    at->second.notes.insert(at->second.notes.end(), notes.begin(), notes.end());
    return true;
}

// The parts named after a section's or fill's beats; they must be defined
// above. `pad` is null where the pad cannot be named.
bool ParseParts(std::istringstream& words, const Score& score, std::vector<std::string>& parts, bool* pad,
                std::string& why) {
    std::string word;
    while (words >> word) {
        // Only a section passes a pad flag, so "pad" in a fill falls through and is reported as an
        // unknown part.
        if (pad && word == "pad") *pad = true;
        else if (score.patterns.count(word) || score.melodies.count(word)) parts.push_back(word);
        else return why = "unknown part " + word, false;
    }
    return true;
}

// One line's words after its keyword; false with a reason on a fault.
bool ParseLine(const std::string& keyword, std::istringstream& words, Score& score, std::string& why) {
    std::string word;
    if (keyword == "tempo" || keyword == "length") {
        double value = 0;
        // The 100000 cap keeps later beat and time arithmetic bounded for both keywords. Tempo is
        // then narrowed further to MinTempo..MaxTempo.
        if (!(words >> word) || !ParseNumber(word, value) || value <= 0 || value > 100000)
            return why = keyword + " needs a positive number", false;
        if (keyword == "tempo" && (value < MinTempo || value > MaxTempo)) {
            return why = "tempo must lie between " + std::to_string(static_cast<int>(MinTempo)) + " and " +
                         std::to_string(static_cast<int>(MaxTempo)) + " beats a minute",
                   false;
        }
        (keyword == "tempo" ? score.tempo : score.lengthBeats) = value;
    } else if (keyword == "chords") {
        while (words >> word) {
            Chord chord;
            if (!ParseChord(word, chord)) return why = "unknown chord " + word, false;
            score.chords.push_back(chord);
        }
    } else if (keyword == "lastchord") {
        std::string from, release;
        // With four beats to a bar, the chord must start on beats 0, 4, 8 and so on, and release
        // after it starts.
        if (!(words >> word >> from >> release) || !ParseChord(word, score.lastChord) ||
            !ParseNumber(from, score.lastChordFrom) || !ParseNumber(release, score.lastChordRelease) ||
            score.lastChordFrom < 0 || std::fmod(score.lastChordFrom, 4.0) != 0 ||
            score.lastChordRelease <= score.lastChordFrom)
            return why = "lastchord needs a chord, the first beat of a bar and a later release beat", false;
    } else if (keyword == "pattern") {
        return ParsePattern(words, score, why);
    } else if (keyword == "melody") {
        return ParseMelody(words, score, why);
    } else if (keyword == "section") {
        Section section;
        std::string name, from, to;
        if (!(words >> name >> from >> to) || !ParseNumber(from, section.from) || !ParseNumber(to, section.to) ||
            section.from < 0 || section.to <= section.from)
            return why = "section needs a name, a first beat and a later end beat", false;
        if (!ParseParts(words, score, section.parts, &section.pad, why)) return false;
        // Each section is compared only with the one before it, so sections must be written in
        // rising order. One may start exactly where the previous one ends.
        if (!score.sections.empty() && section.from < score.sections.back().to)
            return why = "section " + name + " overlaps the one before", false;
        score.sections.push_back(section);
    } else if (keyword == "fill") {
        std::string from;
        Fill fill;
        if (!(words >> from) || !ParseNumber(from, fill.from) || fill.from < 0)
            return why = "fill needs a first beat", false;
        if (!ParseParts(words, score, fill.parts, nullptr, why)) return false;
        if (fill.parts.empty()) return why = "fill needs parts to play", false;
        score.fills.push_back(fill);
    } else {
        return why = "unknown keyword " + keyword, false;
    }
    // Only tempo, length and lastchord can leave words unread here, since every other branch
    // either returns or reads to the end of the line.
    if (words >> word) return why = "unexpected " + word, false;
    return true;
}

// A comment starts with a # that begins a word, so sharps like C#5 survive.
std::string WithoutComment(const std::string& line) {
    for (size_t at = 0; at < line.size(); ++at)
        if (line[at] == '#' && (at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]))))
            return line.substr(0, at);
    return line;
}

}  // namespace

int ParseNoteName(const std::string& name) {
    size_t at = 0;
    const int pitch = PitchClass(name, at);
    // Only one octave digit is allowed after the pitch. For example, "C#5" gives 12 * (5 + 1) + 1
    // = 73, and A4 gives 69.
    if (pitch < 0 || at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return -1;
    return 12 * (name[at] - '0' + 1) + pitch;
}

Chord Score::ChordAt(double beat) const {
    // From lastChordFrom on, the last chord overrides the cycle. A negative lastChordFrom means
    // there is none.
    if (lastChordFrom >= 0 && beat >= lastChordFrom) return lastChord;
    const auto bar = static_cast<size_t>(std::floor(beat / 4.0));
    // The chords repeat bar by bar: with four chords, beat 20 is bar 5 and plays chords[1]. A
    // successful parse guarantees at least one chord, so the modulo is never by zero.
    return chords[bar % chords.size()];
}

const Section* Score::SectionAt(double beat) const {
    for (const Section& section : sections)
        if (beat >= section.from && beat < section.to) return &section;
    return nullptr;
}

Instrument Score::InstrumentOf(const std::string& part) const {
    const auto pattern = patterns.find(part);
    // A name found in neither map makes at() throw std::out_of_range, so callers pass only the
    // names a section or fill holds.
    return pattern != patterns.end() ? pattern->second.instrument : melodies.at(part).instrument;
}

bool ParseScore(const std::string& text, Score& score, std::string& error) {
    // Resetting first means a score left by an earlier parse cannot leak into this one.
    score = Score{};
    std::istringstream lines(text);
    std::string line;
    // Blank and comment-only lines are still counted, so the reported number matches the line in
    // the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        line = WithoutComment(line);
        std::istringstream words(line);
        std::string keyword, why;
        if (!(words >> keyword)) continue;
        if (!ParseLine(keyword, words, score, why)) return error = "line " + std::to_string(number) + ": " + why, false;
    }
    std::string missing;
    // Only the first missing item, in this order, is reported.
    if (score.tempo <= 0) missing = "tempo";
    else if (score.lengthBeats <= 0) missing = "length";
    else if (score.chords.empty()) missing = "chords";
    else if (score.sections.empty()) missing = "section";
    if (!missing.empty()) return error = "the score has no " + missing, false;
    // The whole piece is rendered in memory at once: a few times its length
    // in 32-bit samples.
    const double seconds = score.lengthBeats * 60.0 / score.tempo;
    if (seconds > MaxSeconds) {
        char text[160];
        std::snprintf(text, sizeof text, "the score lasts %.0f minutes, more than the %.0f a score may", seconds / 60.0,
                      MaxSeconds / 60.0);
        return error = text, false;
    }
    return true;
}
