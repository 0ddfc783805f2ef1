#include "tools/studio/SourceEdit.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// A word of a line: where it starts and ends, comments excluded.
struct Word {
    size_t begin, end;
};

std::vector<Word> Words(const std::string& line) {
    std::vector<Word> words;
    const size_t stop = std::min(line.find('#'), line.size());
    size_t at = 0;
    while (at < stop) {
        while (at < stop && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
        if (at >= stop) break;
        const size_t begin = at;
        while (at < stop && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
        words.push_back({begin, at});
    }
    return words;
}

std::string WordText(const std::string& line, const Word& word) { return line.substr(word.begin, word.end - word.begin); }

float ReadFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// The lines of the text (without their '\n'), and where every curve item
// and constant slot is among them.
struct SourceMap {
    struct Track {
        size_t line;
        std::vector<size_t> keys;
    };
    struct Segment {
        size_t line;
        std::vector<Track> tracks;
    };
    struct Slot {
        size_t line;
        size_t word;  // the word holding a constant's value; 0: not a constant
    };
    struct Node {
        std::vector<Slot> slots;
        std::vector<Segment> segments;
    };
    std::vector<std::string> lines;
    std::vector<Node> nodes;

    explicit SourceMap(const std::string& text) {
        for (size_t at = 0;;) {
            const size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        for (size_t n = 0; n < lines.size(); ++n) Note(n);
    }

    std::string Join() const {
        std::string text;
        for (size_t n = 0; n < lines.size(); ++n) {
            if (n) text += '\n';
            text += lines[n];
        }
        return text;
    }

private:
    void Note(size_t n) {
        const std::string& line = lines[n];
        const std::vector<Word> words = Words(line);
        if (words.empty()) return;
        const std::string verb = WordText(line, words[0]);
        if (verb == "node") nodes.emplace_back();
        if (nodes.empty()) return;
        Node& node = nodes.back();
        if (verb == "in" && words.size() >= 3) {
            if (words.size() >= 4 && WordText(line, words[3]) == "<-") {
                // A connection fills xN slots, a system source one.
                size_t count = 1;
                if (words.size() >= 6 && line[words[5].begin] == 'x')
                    count = std::strtoul(WordText(line, words[5]).c_str() + 1, nullptr, 10);
                for (size_t k = 0; k < count; ++k) node.slots.push_back({n, 0});
            } else {
                for (size_t w = 3; w < words.size(); ++w) node.slots.push_back({n, w});
            }
        } else if (verb == "segment") {
            node.segments.push_back({n, {}});
        } else if (verb == "track" && !node.segments.empty()) {
            node.segments.back().tracks.push_back({n, {}});
        } else if (verb == "key" && !node.segments.empty() && !node.segments.back().tracks.empty()) {
            node.segments.back().tracks.back().keys.push_back(n);
        }
    }
};

// A key line's time, its flags and values, read back.
struct KeyLine {
    float time = 0.0f;
    size_t colon = 0;  // index of the ':' word; 0: none
};

KeyLine ReadKey(const std::string& line) {
    const std::vector<Word> words = Words(line);
    KeyLine key;
    key.time = ReadFloat(WordText(line, words[1]));
    for (size_t w = 2; w < words.size(); ++w)
        if (WordText(line, words[w]) == ":") key.colon = w;
    return key;
}

void ReplaceWord(std::string& line, size_t index, const std::string& text) {
    const Word word = Words(line)[index];
    line.replace(word.begin, word.end - word.begin, text);
}

std::string Indent(const std::string& line) { return line.substr(0, line.find_first_not_of(" \t")); }

class Editor {
public:
    Editor(const std::string& text, std::string& error) : map_(text), error_(error) {}

    bool Apply(const SourceEdit& edit) {
        using Kind = SourceEdit::Kind;
        if (edit.at.node < 0 || static_cast<size_t>(edit.at.node) >= map_.nodes.size()) return Fail("no such node");
        node_ = &map_.nodes[edit.at.node];
        switch (edit.kind) {
            case Kind::SetConstant: return SetConstant(edit.input, edit.number);
            case Kind::SetInterpolation: return Segment(edit.at) && SetInterpolation(edit.at, edit.number);
            case Kind::MoveSegment: return Segment(edit.at) && MoveSegment(edit.at.segment, edit.time);
            case Kind::InsertKey: return Track(edit.at) && InsertKey(edit.at, edit.time, edit.values);
            case Kind::MoveKey: return Key(edit.at) && MoveKey(edit.at, edit.time);
            case Kind::SetKeyValues: return Key(edit.at) && SetValues(KeyLineAt(edit.at), edit.values);
            case Kind::DeleteKey: return Key(edit.at) && DeleteKey(edit.at);
        }
        return Fail("unknown edit");
    }

    std::string Result() const { return map_.Join(); }

private:
    bool Fail(const std::string& message) {
        error_ = message;
        return false;
    }
    bool Segment(const KeyAddress& at) {
        if (at.segment < 0 || static_cast<size_t>(at.segment) >= node_->segments.size()) return Fail("no such segment");
        return true;
    }
    bool Track(const KeyAddress& at) {
        if (!Segment(at)) return false;
        if (at.track < 0 || static_cast<size_t>(at.track) >= node_->segments[at.segment].tracks.size())
            return Fail("no such track");
        return true;
    }
    bool Key(const KeyAddress& at) {
        if (!Track(at)) return false;
        if (at.key < 0 || static_cast<size_t>(at.key) >= TrackAt(at).keys.size()) return Fail("no such key");
        return true;
    }
    SourceMap::Track& TrackAt(const KeyAddress& at) { return node_->segments[at.segment].tracks[at.track]; }
    std::string& KeyLineAt(const KeyAddress& at) { return map_.lines[TrackAt(at).keys[at.key]]; }

    bool SetConstant(int32_t input, float value) {
        if (input < 0 || static_cast<size_t>(input) >= node_->slots.size()) return Fail("no such input");
        const SourceMap::Slot slot = node_->slots[input];
        if (slot.word == 0) return Fail("the input is connected, not a constant");
        ReplaceWord(map_.lines[slot.line], slot.word, FloatText(value));
        return true;
    }

    bool SetInterpolation(const KeyAddress& at, float number) {
        static const char* const names[] = {"Step", "Linear", "CatmullRom", "CosineBlend", "Hermite"};
        const int index = static_cast<int>(number);
        if (index < 0 || index > 4) return Fail("no such interpolation");
        ReplaceWord(map_.lines[node_->segments[at.segment].line], 3, names[index]);
        return true;
    }

    // Start and duration of a segment line.
    void Span(size_t segment, float& start, float& duration) const {
        const std::string& line = map_.lines[node_->segments[segment].line];
        const std::vector<Word> words = Words(line);
        start = ReadFloat(WordText(line, words[1]));
        duration = ReadFloat(WordText(line, words[2]));
    }
    void SetSpan(size_t segment, float start, float duration) {
        std::string& line = map_.lines[node_->segments[segment].line];
        float oldStart, oldDuration;
        Span(segment, oldStart, oldDuration);
        if (start != oldStart) ReplaceWord(line, 1, FloatText(start));
        if (duration != oldDuration) ReplaceWord(line, 2, FloatText(duration));
    }
    // The outputs a segment's tracks write, by their words in the text.
    std::vector<std::string> TrackOutputs(size_t segment) const {
        std::vector<std::string> outputs;
        for (const SourceMap::Track& track : node_->segments[segment].tracks) {
            const std::string& line = map_.lines[track.line];
            outputs.push_back(WordText(line, Words(line)[1]));
        }
        return outputs;
    }

    bool MoveSegment(int32_t moved, float delta) {
        float start, duration;
        Span(moved, start, duration);
        const std::vector<std::string> outputs = TrackOutputs(moved);
        // The segments of the same tracks that end where this one starts and
        // start where it ends: they keep touching it.
        int32_t before = -1, after = -1;
        for (size_t s = 0; s < node_->segments.size(); ++s) {
            if (static_cast<int32_t>(s) == moved || TrackOutputs(s) != outputs) continue;
            float otherStart, otherDuration;
            Span(s, otherStart, otherDuration);
            if (otherStart + otherDuration == start) before = static_cast<int32_t>(s);
            if (otherStart == start + duration) after = static_cast<int32_t>(s);
        }
        float beforeStart = 0, beforeDuration = 0, afterStart = 0, afterDuration = 0;
        if (before >= 0) Span(before, beforeStart, beforeDuration);
        if (after >= 0) Span(after, afterStart, afterDuration);
        if (start + delta < 0.0f) return Fail("the segment would start before the show");
        if (before >= 0 && !(beforeDuration + delta > 0.0f)) return Fail("the segment before would vanish");
        if (after >= 0 && !(afterDuration - delta > 0.0f)) return Fail("the segment after would vanish");
        SetSpan(moved, start + delta, duration);
        if (before >= 0) SetSpan(before, beforeStart, beforeDuration + delta);
        if (after >= 0) SetSpan(after, afterStart + delta, afterDuration - delta);
        return true;
    }

    bool MoveKey(const KeyAddress& at, float time) {
        const SourceMap::Track& track = TrackAt(at);
        // Keys stay in time order: a key stops at its neighbours.
        if (at.key > 0 && time < ReadKey(map_.lines[track.keys[at.key - 1]]).time)
            time = ReadKey(map_.lines[track.keys[at.key - 1]]).time;
        if (static_cast<size_t>(at.key) + 1 < track.keys.size() &&
            time > ReadKey(map_.lines[track.keys[at.key + 1]]).time)
            time = ReadKey(map_.lines[track.keys[at.key + 1]]).time;
        if (time != ReadKey(KeyLineAt(at)).time) ReplaceWord(KeyLineAt(at), 1, FloatText(time));
        return true;
    }

    bool SetValues(std::string& line, const std::vector<float>& values) {
        const KeyLine key = ReadKey(line);
        const std::vector<Word> words = Words(line);
        if (key.colon == 0 || words.size() - key.colon - 1 != values.size())
            return Fail("the key has " + std::to_string(key.colon ? words.size() - key.colon - 1 : 0) + " values, not " +
                        std::to_string(values.size()));
        // From the last word back, so earlier words keep their places.
        for (size_t v = values.size(); v-- > 0;)
            if (ReadFloat(WordText(line, words[key.colon + 1 + v])) != values[v])
                ReplaceWord(line, key.colon + 1 + v, FloatText(values[v]));
        return true;
    }

    bool InsertKey(const KeyAddress& at, float time, const std::vector<float>& values) {
        SourceMap::Track& track = TrackAt(at);
        size_t place = track.line;  // the new line goes after this one
        for (size_t k = 0; k < track.keys.size(); ++k) {
            const float keyTime = ReadKey(map_.lines[track.keys[k]]).time;
            if (keyTime == time) return SetValues(map_.lines[track.keys[k]], values);
            if (keyTime < time) place = track.keys[k];
        }
        const std::string indent = track.keys.empty() ? Indent(map_.lines[track.line]) + "  "
                                                      : Indent(map_.lines[track.keys.front()]);
        std::string line = indent + "key " + FloatText(time) + " :";
        for (float value : values) line += " " + FloatText(value);
        map_.lines.insert(map_.lines.begin() + static_cast<std::ptrdiff_t>(place) + 1, line);
        return true;
    }

    bool DeleteKey(const KeyAddress& at) {
        if (TrackAt(at).keys.size() < 2) return Fail("a track keeps at least one key");
        map_.lines.erase(map_.lines.begin() + static_cast<std::ptrdiff_t>(TrackAt(at).keys[at.key]));
        return true;
    }

    SourceMap map_;
    std::string& error_;
    SourceMap::Node* node_ = nullptr;
};

}  // namespace

std::string FloatText(float value) {
    if (value == 0.0f) return "0";  // and -0 too: a sign on nothing only puzzles a reader
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

bool ApplySourceEdit(const std::string& text, const SourceEdit& edit, std::string& result, std::string& error) {
    Editor editor(text, error);
    if (!editor.Apply(edit)) return false;
    result = editor.Result();
    return true;
}
