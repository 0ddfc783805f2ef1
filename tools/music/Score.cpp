#include "tools/music/Score.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace {

constexpr int StepsPerBar = 16;
const std::set<std::string> KnownParts = {"pad", "pulse", "kick", "snare", "hats", "bass", "lead", "fill"};

// Semitone of a note letter with its optional sharp or flat; consumes them.
int PitchClass(const std::string& text, size_t& at) {
    static const int letters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (at >= text.size() || text[at] < 'A' || text[at] > 'G') return -1;
    int pitch = letters[text[at++] - 'A'];
    if (at < text.size() && text[at] == '#') ++pitch, ++at;
    else if (at < text.size() && text[at] == 'b') --pitch, ++at;
    return pitch;
}

bool ParseChord(const std::string& name, Chord& chord) {
    size_t at = 0;
    const int pitch = PitchClass(name, at);
    if (pitch < 0) return false;
    chord.minor = at < name.size() && name[at] == 'm';
    if (chord.minor) ++at;
    chord.root = 48 + (pitch + 12) % 12;
    return at == name.size();
}

bool ParseNumber(const std::string& word, double& value) {
    std::istringstream in(word);
    return (in >> value) && in.eof() && std::isfinite(value);
}

bool ParsePart(const std::string& word, Section& section) {
    if (word.rfind("lead+", 0) == 0) {
        double shift = 0;
        if (!ParseNumber(word.substr(5), shift) || shift != std::floor(shift) || shift > 36) return false;
        section.leadShift = static_cast<int>(shift);
        section.parts.insert("lead");
        return true;
    }
    if (!KnownParts.count(word)) return false;
    section.parts.insert(word);
    return true;
}

// One line's words after its keyword; false with a reason on a fault.
bool ParseLine(const std::string& keyword, std::istringstream& words, Score& score, std::string& why) {
    std::string word;
    if (keyword == "tempo" || keyword == "length") {
        double value = 0;
        if (!(words >> word) || !ParseNumber(word, value) || value <= 0 || value > 100000)
            return why = keyword + " needs a positive number", false;
        (keyword == "tempo" ? score.tempo : score.lengthBeats) = value;
    } else if (keyword == "chords") {
        while (words >> word) {
            Chord chord;
            if (!ParseChord(word, chord)) return why = "unknown chord " + word, false;
            score.chords.push_back(chord);
        }
    } else if (keyword == "lastchord") {
        std::string beat;
        if (!(words >> word >> beat) || !ParseChord(word, score.lastChord) || !ParseNumber(beat, score.lastChordFrom) ||
            score.lastChordFrom < 0)
            return why = "lastchord needs a chord and a beat", false;
    } else if (keyword == "pattern") {
        std::string steps;
        if (!(words >> word >> steps) || steps.size() != StepsPerBar ||
            steps.find_first_not_of("xo.") != std::string::npos)
            return why = "pattern needs a name and 16 steps of x, o or .", false;
        score.patterns[word] = steps;
    } else if (keyword == "melody") {
        while (words >> word) {
            if (word == "|") continue;
            if (word == "-") score.melody.push_back(MelodyHold);
            else if (word == ".") score.melody.push_back(MelodyRest);
            else if (const int note = ParseNoteName(word); note >= 0) score.melody.push_back(note);
            else return why = "unknown note " + word, false;
        }
    } else if (keyword == "section") {
        Section section;
        std::string name, from, to;
        if (!(words >> name >> from >> to) || !ParseNumber(from, section.from) || !ParseNumber(to, section.to) ||
            section.from < 0 || section.to <= section.from)
            return why = "section needs a name, a first beat and a later end beat", false;
        while (words >> word)
            if (!ParsePart(word, section)) return why = "unknown part " + word, false;
        if (!score.sections.empty() && section.from < score.sections.back().to)
            return why = "section " + name + " overlaps the one before", false;
        score.sections.push_back(section);
    } else {
        return why = "unknown keyword " + keyword, false;
    }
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
    if (pitch < 0 || at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return -1;
    return 12 * (name[at] - '0' + 1) + pitch;
}

Chord Score::ChordAt(double beat) const {
    if (lastChordFrom >= 0 && beat >= lastChordFrom) return lastChord;
    const auto bar = static_cast<size_t>(std::floor(beat / 4.0));
    return chords[bar % chords.size()];
}

const Section* Score::SectionAt(double beat) const {
    for (const Section& section : sections)
        if (beat >= section.from && beat < section.to) return &section;
    return nullptr;
}

bool ParseScore(const std::string& text, Score& score, std::string& error) {
    score = Score{};
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = WithoutComment(line);
        std::istringstream words(line);
        std::string keyword, why;
        if (!(words >> keyword)) continue;
        if (!ParseLine(keyword, words, score, why)) return error = "line " + std::to_string(number) + ": " + why, false;
    }
    std::string missing;
    if (score.tempo <= 0) missing = "tempo";
    else if (score.lengthBeats <= 0) missing = "length";
    else if (score.chords.empty()) missing = "chords";
    else if (score.melody.empty()) missing = "melody";
    else if (score.sections.empty()) missing = "section";
    for (const char* name : {"kick", "snare", "hats", "fill", "bass", "pulse"})
        if (missing.empty() && !score.patterns.count(name)) missing = std::string("pattern ") + name;
    if (!missing.empty()) return error = "the score has no " + missing, false;
    return true;
}
