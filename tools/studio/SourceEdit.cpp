/*
 * Edits the show source text by changing only the bytes the parser placed for the edited item.
 * NameEdit describes an edit addressed by indices as a subject of names, times and outputs. Editor
 * then parses the current text, finds that subject in it again, checks the indices, and records
 * replacements keyed by their first byte. Result applies those replacements from the end
 * backwards. FloatText writes every number that the edits put into the text.
 */
#include "tools/studio/SourceEdit.h"

#include <charconv>
#include <map>

#include "tools/project/SourceParser.h"

namespace {

// An output index outside the node's list is written as the number itself, so a track always has
// some name.
std::string OutputName(const project::Node& node, int32_t output) {
    return output >= 0 && static_cast<size_t>(output) < node.outputs.size() ? node.outputs[output].name
                                                                             : std::to_string(output);
}

// The output names of a segment's tracks, in track order; they tell apart segments that have the
// same span.
std::vector<std::string> SegmentOutputs(const project::Node& node, const project::Segment& segment) {
    std::vector<std::string> outputs;
    for (const project::Track& track : segment.tracks) outputs.push_back(OutputName(node, track.output));
    return outputs;
}

// How a message names the parts of a subject.
std::string NodeText(const EditSubject& subject) { return "node '" + subject.node + "'"; }
// Outputs are joined by single spaces, for example node 'fog': the segment from beat 8 for 4 beats
// (density colour).
std::string SegmentText(const EditSubject& subject) {
    std::string outputs;
    for (const std::string& output : subject.outputs) outputs += (outputs.empty() ? "" : " ") + output;
    return NodeText(subject) + ": the segment from beat " + FloatText(subject.start) + " for " +
           FloatText(subject.duration) + " beats (" + outputs + ")";
}
std::string TrackText(const EditSubject& subject) { return SegmentText(subject) + ", track '" + subject.track + "'"; }

// The spaces and tabs at the start of the given line.
std::string Indent(const std::string& text, const project::TextPlace& line) {
    size_t at = line.begin;
    while (at < line.end && (text[at] == ' ' || text[at] == '\t')) ++at;
    return text.substr(line.begin, at - line.begin);
}

// Finds what an edit is about where the parser found it in the text, and
// collects the bytes to change; every other byte stays as it was.
class Editor {
public:
    // Holds references to the text and the error string, so both must outlive the Editor.
    Editor(const std::string& text, std::string& error) : text_(text), error_(error) {}

    bool Apply(SourceEdit edit) {
        try {
            // Parses again with places, so every address used below refers to this text and not to
            // the text the edit was named against.
            show_ = project::ParseSource(text_, "source", &places_);
        } catch (const project::ProjectError& fault) {
            return Fail(fault.message);
        }
        // An edit with a subject gets its addresses from the search here; an edit without one is
        // taken by its indices as they are.
        if (edit.subject && !Find(*edit.subject, edit)) return false;
        using Kind = SourceEdit::Kind;
        if (edit.at.node < 0 || static_cast<size_t>(edit.at.node) >= show_.nodes.size()) return Fail("no such node");
        node_ = &show_.nodes[edit.at.node];
        place_ = &places_.nodes[edit.at.node];
        switch (edit.kind) {
            case Kind::SetConstant: return SetConstant(edit.input, edit.number);
            // Each case first checks its segment, track or key index through Segment, Track or
            // Key; SetConstant checks its input itself.
            case Kind::SetInterpolation: return Segment(edit.at) && SetInterpolation(edit.at, edit.number);
            case Kind::MoveSegment: return Segment(edit.at) && MoveSegment(edit.at.segment, edit.time);
            case Kind::InsertKey: return Track(edit.at) && InsertKey(edit.at, edit.time, edit.values);
            case Kind::MoveKey: return Key(edit.at) && MoveKey(edit.at, edit.time);
            case Kind::SetKeyValues: return Key(edit.at) && SetValues(edit.at, edit.values);
            case Kind::DeleteKey: return Key(edit.at) && DeleteKey(edit.at);
        }
        // Reached only with a kind value outside the enumeration.
        return Fail("unknown edit");
    }

    // The text with the changes made, from the last back so that the
    // earlier places stay where the parser found them.
    std::string Result() const {
        std::string result = text_;
        // Starts with the change that begins latest, so each replacement leaves the offsets of all
        // earlier ones valid.
        for (auto change = changes_.rbegin(); change != changes_.rend(); ++change)
            result.replace(change->first, change->second.end - change->first, change->second.text);
        return result;
    }

private:
    struct Change {
        size_t end;
        std::string text;
    };

    bool Fail(const std::string& message) {
        error_ = message;
        return false;
    }

    // The one item that matches; none, or more than one, is refused rather than guessed at.
    template <typename Item, typename Match>
    bool FindOne(const std::vector<Item>& items, Match match, int32_t& index, const std::string& what) {
        size_t found = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (match(items[i])) index = static_cast<int32_t>(i), ++found;
        if (found == 1) return true;
        if (found == 0) return Fail(what + " is not in the file as it is now");
        return Fail(what + " is in the file " + std::to_string(found) + " times: not guessing which");
    }

    // The edit's addresses in this text, found by what the edit is about.
    bool Find(const EditSubject& subject, SourceEdit& edit) {
        KeyAddress& at = edit.at;
        // Clears the edit's addresses, so only those found here are used.
        at = {};
        if (!FindOne(show_.nodes, [&](const project::Node& node) { return node.name == subject.node; }, at.node,
                     NodeText(subject)))
            return false;
        const project::Node& node = show_.nodes[at.node];
        // An empty input name means the edit names no input; edit.input is then left as given.
        if (!subject.input.empty() &&
            !FindOne(node.inputs, [&](const project::Input& input) { return input.name == subject.input; }, edit.input,
                     NodeText(subject) + ": input '" + subject.input + "'"))
            return false;
        if (!subject.segment) return true;
        // A segment matches on exact start, duration and output names, so one whose span or tracks
        // changed in the file is not found.
        const auto sameSegment = [&](const project::Segment& segment) {
            return segment.start == subject.start && segment.duration == subject.duration &&
                   SegmentOutputs(node, segment) == subject.outputs;
        };
        if (!FindOne(node.segments, sameSegment, at.segment, SegmentText(subject))) return false;
        const project::Segment& segment = node.segments[at.segment];
        const auto sameTrack = [&](const project::Track& track) { return OutputName(node, track.output) == subject.track; };
        if (!subject.track.empty() && !FindOne(segment.tracks, sameTrack, at.track, TrackText(subject))) return false;
        if (!subject.key) return true;
        // A key matches on its exact time.
        return FindOne(segment.tracks[at.track].keys, [&](const project::Key& key) { return key.time == subject.keyTime; },
                       at.key, TrackText(subject) + ", the key at " + FloatText(subject.keyTime));
    }
    // Bounds checks build on each other: Key checks the track, and Track checks the segment.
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
    const project::Track& TrackAt(const KeyAddress& at) const { return node_->segments[at.segment].tracks[at.track]; }
    const project::TrackPlace& TrackPlaceAt(const KeyAddress& at) const {
        return place_->segments[at.segment].tracks[at.track];
    }

    // A later change of the same bytes takes the place of an earlier one.
    void Replace(const project::TextPlace& place, const std::string& text) { changes_[place.begin] = {place.end, text}; }

    bool SetConstant(int32_t input, float value) {
        if (input < 0 || static_cast<size_t>(input) >= node_->inputs.size()) return Fail("no such input");
        const project::InputPlace& slot = place_->inputs[input];
        // An input with no value place is connected in the text, so there is no number to replace.
        if (!slot.value) return Fail("the input is connected, not a constant");
        Replace(*slot.value, FloatText(value));
        return true;
    }

    bool SetInterpolation(const KeyAddress& at, float number) {
        // The number is truncated to an interpolation index; an index with no name is refused.
        const char* name = project::InterpolationName(static_cast<int32_t>(number));
        if (!name) return Fail("no such interpolation");
        // The interpolation is the segment statement's fourth word.
        Replace(place_->segments[at.segment].statement.words[3], name);
        return true;
    }

    void SetSpan(size_t segment, float start, float duration) {
        const project::Segment& now = node_->segments[segment];
        const std::vector<project::TextPlace>& words = place_->segments[segment].statement.words;
        // Start is the segment statement's second word and duration its third; a value equal to
        // the current one leaves its word as written.
        if (start != now.start) Replace(words[1], FloatText(start));
        if (duration != now.duration) Replace(words[2], FloatText(duration));
    }
    // The outputs a segment's tracks write.
    std::vector<int32_t> TrackOutputs(size_t segment) const {
        std::vector<int32_t> outputs;
        for (const project::Track& track : node_->segments[segment].tracks) outputs.push_back(track.output);
        return outputs;
    }

    // Moves a segment by delta beats and keeps its neighbours on the same outputs attached: the
    // one ending at its start grows by delta, and the one starting at its end starts delta later
    // and shrinks by delta. Moving a segment at 8 for 4 by +1 makes one at 4 for 4 run 5 beats and
    // one at 12 for 4 become 13 for 3.
    bool MoveSegment(int32_t moved, float delta) {
        const float start = node_->segments[moved].start, duration = node_->segments[moved].duration;
        const std::vector<int32_t> outputs = TrackOutputs(moved);
        // The segments of the same tracks that end where this one starts and
        // start where it ends: they keep touching it.
        int32_t before = -1, after = -1;
        for (size_t s = 0; s < node_->segments.size(); ++s) {
            // Only segments writing the same outputs in the same track order count as neighbours.
            if (static_cast<int32_t>(s) == moved || TrackOutputs(s) != outputs) continue;
            const project::Segment& other = node_->segments[s];
            // Ends and starts are compared exactly; if several segments qualify, the last one is
            // taken.
            if (other.start + other.duration == start) before = static_cast<int32_t>(s);
            if (other.start == start + duration) after = static_cast<int32_t>(s);
        }
        // All three checks come before any change, so a refused move records nothing.
        if (start + delta < 0.0f) return Fail("the segment would start before the show");
        // The negated comparison also refuses a NaN duration.
        if (before >= 0 && !(node_->segments[before].duration + delta > 0.0f))
            return Fail("the segment before would vanish");
        if (after >= 0 && !(node_->segments[after].duration - delta > 0.0f))
            return Fail("the segment after would vanish");
        SetSpan(moved, start + delta, duration);
        if (before >= 0) SetSpan(before, node_->segments[before].start, node_->segments[before].duration + delta);
        if (after >= 0) SetSpan(after, node_->segments[after].start + delta, node_->segments[after].duration - delta);
        return true;
    }

    bool MoveKey(const KeyAddress& at, float time) {
        const std::vector<project::Key>& keys = TrackAt(at).keys;
        // Keys stay in time order: a key stops at its neighbours.
        if (at.key > 0 && time < keys[at.key - 1].time) time = keys[at.key - 1].time;
        if (static_cast<size_t>(at.key) + 1 < keys.size() && time > keys[at.key + 1].time) time = keys[at.key + 1].time;
        // A key's time is the second word of its line.
        if (time != keys[at.key].time) Replace(TrackPlaceAt(at).keys[at.key].words[1], FloatText(time));
        return true;
    }

    bool SetValues(const KeyAddress& at, const std::vector<float>& values) {
        const project::Key& key = TrackAt(at).keys[at.key];
        if (key.values.size() != values.size())
            return Fail("the key has " + std::to_string(key.values.size()) + " values, not " +
                        std::to_string(values.size()));
        // The values are the key line's last words.
        const std::vector<project::TextPlace>& words = TrackPlaceAt(at).keys[at.key].words;
        // For a line "key 4 : 0.5 1", the five words less two values put the first value at word
        // 3.
        const size_t first = words.size() - values.size();
        for (size_t v = 0; v < values.size(); ++v)
            if (key.values[v] != values[v]) Replace(words[first + v], FloatText(values[v]));
        return true;
    }

    // A key already at that exact time gets its values set instead, so a track never has two keys
    // at one time.
    bool InsertKey(KeyAddress at, float time, const std::vector<float>& values) {
        const project::TrackPlace& track = TrackPlaceAt(at);
        const std::vector<project::Key>& keys = TrackAt(at).keys;
        const project::TextPlace* place = &track.statement.line;  // the new line goes after this one
        for (size_t k = 0; k < keys.size(); ++k) {
            if (keys[k].time == time) {
                at.key = static_cast<int32_t>(k);
                return SetValues(at, values);
            }
            // Keys are in time order, so the new line follows the last earlier key; with no
            // earlier key it goes right after the track's statement.
            if (keys[k].time < time) place = &track.keys[k].line;
        }
        // Copies the first key's indent; a track with no keys indents two spaces deeper than its
        // statement.
        const std::string indent = keys.empty() ? Indent(text_, track.statement.line) + "  "
                                                : Indent(text_, track.keys.front().line);
        std::string line = "\n" + indent + "key " + FloatText(time) + " :";
        for (float value : values) line += " " + FloatText(value);
        // The place begins and ends at the end of the preceding line, so the new line is inserted
        // there and nothing is removed.
        Replace({0, 0, place->end, place->end}, line);
        return true;
    }

    bool DeleteKey(const KeyAddress& at) {
        if (TrackAt(at).keys.size() < 2) return Fail("a track keeps at least one key");
        project::TextPlace line = TrackPlaceAt(at).keys[at.key].line;
        // The line with its line break; the last line without one takes the break before it.
        if (line.end < text_.size()) ++line.end;
        else --line.begin;
        Replace(line, "");
        return true;
    }

    const std::string& text_;
    std::string& error_;
    project::Project show_;
    project::SourcePlaces places_;
    const project::Node* node_ = nullptr;
    const project::NodePlace* place_ = nullptr;
    // Ordered by first byte, which Result relies on to work backwards; one change per starting
    // byte.
    std::map<size_t, Change> changes_;  // by the first byte changed
};

}  // namespace

std::string FloatText(float value) {
    if (value == 0.0f) return "0";  // and -0 too: a sign on nothing only puzzles a reader
    char text[64];
    // Plain decimals as the source is written, never an exponent.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, written.ptr);
}

// Describes an edit given by indices into `shown` by names and times instead, so Editor can find
// the same item in the file as it is now. Only what the edit kind needs is named and
// range-checked: SetConstant an input; segment edits a segment; InsertKey also a track; the other
// key edits also a key.
bool NameEdit(SourceEdit& edit, const project::Project& shown, std::string& error) {
    using Kind = SourceEdit::Kind;
    const KeyAddress& at = edit.at;
    // The comma expression sets the error and returns false in one statement.
    if (at.node < 0 || static_cast<size_t>(at.node) >= shown.nodes.size()) return error = "no such node", false;
    const project::Node& node = shown.nodes[at.node];
    EditSubject subject;
    subject.node = node.name;
    if (edit.kind == Kind::SetConstant) {
        if (edit.input < 0 || static_cast<size_t>(edit.input) >= node.inputs.size())
            return error = "no such input", false;
        subject.input = node.inputs[edit.input].name;
    } else {
        if (at.segment < 0 || static_cast<size_t>(at.segment) >= node.segments.size())
            return error = "no such segment", false;
        const project::Segment& segment = node.segments[at.segment];
        subject.segment = true;
        subject.start = segment.start;
        subject.duration = segment.duration;
        subject.outputs = SegmentOutputs(node, segment);
        if (edit.kind != Kind::SetInterpolation && edit.kind != Kind::MoveSegment) {
            if (at.track < 0 || static_cast<size_t>(at.track) >= segment.tracks.size())
                return error = "no such track", false;
            const project::Track& track = segment.tracks[at.track];
            subject.track = OutputName(node, track.output);
            if (edit.kind != Kind::InsertKey) {
                if (at.key < 0 || static_cast<size_t>(at.key) >= track.keys.size()) return error = "no such key", false;
                subject.key = true;
                subject.keyTime = track.keys[at.key].time;
            }
        }
    }
    edit.subject = subject;
    return true;
}

// On success the result is written; on failure it is left untouched and error holds the reason.
bool ApplySourceEdit(const std::string& text, const SourceEdit& edit, std::string& result, std::string& error) {
    Editor editor(text, error);
    if (!editor.Apply(edit)) return false;
    result = editor.Result();
    return true;
}
