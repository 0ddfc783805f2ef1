// The studio's edits written back into a copy of the real show: each result
// compiles and evaluates to what the edit meant, every line the edit is not
// about stays byte for byte, and undo puts the file back exactly.
#include "tools/studio/ShowEdits.h"
#include "tools/studio/SourceEdit.h"
#include "tools/studio/CurveSample.h"
#include "tools/project/ProjectChecks.h"
#include "tools/project/SourceParser.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Reads the checked-in show through ZELVANE_SOURCE_DIR, so these tests run on the real show text.
// A failed read is recorded and an empty string is returned.
std::string ShowText() {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(ZELVANE_SOURCE_DIR "/show/show.project", text));
    return text;
}

// Splits on '\n' only, so any '\r' stays inside its line, and a trailing '\n' yields a final empty
// element. For example, "a\nb\n" becomes {"a", "b", ""}, which Join turns back into "a\nb\n", so
// the expected text keeps the file's exact ending.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0;;) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return lines;
        at = end + 1;
    }
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t n = 0; n < lines.size(); ++n) text += (n ? "\n" : "") + lines[n];
    return text;
}

// On a missing name the failure is recorded and -1 is returned, so the test goes on and reports
// every name it cannot find.
int32_t NodeIndex(const project::Project& show, const std::string& name) {
    for (size_t n = 0; n < show.nodes.size(); ++n)
        if (show.nodes[n].name == name) return static_cast<int32_t>(n);
    ADD_FAILURE() << "no node " << name;
    return -1;
}

int32_t OutputIndex(const project::Node& node, const std::string& name) {
    for (size_t k = 0; k < node.outputs.size(); ++k)
        if (node.outputs[k].name == name) return static_cast<int32_t>(k);
    ADD_FAILURE() << "no output " << name;
    return -1;
}

// The path's segment starting at `start` whose first track writes `output`.
int32_t SegmentIndex(const project::Project& show, float start, const std::string& output) {
    // Starts are compared with ==, so the caller must pass the exact start written in the show,
    // such as 16 or 20. Only the output of the segment's first track decides the match.
    const project::Node& path = show.nodes[NodeIndex(show, "path")];
    for (size_t s = 0; s < path.segments.size(); ++s)
        if (path.segments[s].start == start && path.segments[s].tracks[0].output == OutputIndex(path, output))
            return static_cast<int32_t>(s);
    ADD_FAILURE() << "no " << output << " segment at " << start;
    return -1;
}

// Replaces the one line equal to `from` by `to`; an empty `to` removes it.
void Replace(std::vector<std::string>& lines, const std::string& from, const std::string& to) {
    // Whole lines are compared, leading spaces included, and only the first equal line is changed.
    // The "change a key's value" case relies on that first match being the key under the intended
    // segment.
    for (size_t n = 0; n < lines.size(); ++n) {
        if (lines[n] != from) continue;
        if (to.empty()) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(n));
        } else {
            lines[n] = to;
        }
        return;
    }
    ADD_FAILURE() << "no line '" << from << "'";
}

// Puts `line` right after the first line equal to `after`, which is where an inserted key line is
// expected to land.
void InsertAfter(std::vector<std::string>& lines, const std::string& after, const std::string& line) {
    for (size_t n = 0; n < lines.size(); ++n)
        if (lines[n] == after) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(n) + 1, line);
            return;
        }
    ADD_FAILURE() << "no line '" << after << "'";
}

// One expected reading of the edited path node. values[j] is compared with the sampled curves read
// from the output's index onward, so a multi-value output such as position lists all its
// components.
struct Sample {
    std::string output;  // first output of the path node read
    float beat;
    std::vector<float> values;
};

// `edit` builds the SourceEdit from a parsed show, so indices match the text being edited.
// `expect` makes the same change by hand on the original's lines, and `samples` checks what the
// result evaluates to.
struct Case {
    std::string name;
    std::function<SourceEdit(const project::Project&)> edit;
    std::function<void(std::vector<std::string>&)> expect;
    std::vector<Sample> samples;
};

// The ten values of the position key at time 8, the key that the move and delete cases touch.
const std::vector<float> Key8 = {18.5f, 35, 285, 0, -0.18f, -1, 0, 1, 0, 58};
const std::vector<float> NewView = {1, 2, 3, 0, 0, -1, 0, 1, 0, 40.5f};

std::vector<Case> Cases() {
    const std::string build0 = "      key 0 : 18.5 95 345  0 -0.3 -1  0 1 0  55";
    // The whole line of the key at 8 under the position segment at 16, with the show's indentation
    // and doubled spaces, which an edit to its time must keep.
    const std::string build8 = "      key 8 : 18.5 35 285  0 -0.18 -1  0 1 0  58";
    return {
        {"move a key",
         [](const project::Project& show) {
             SourceEdit edit{SourceEdit::Kind::MoveKey};
             // Key 1 of the position segment at 16 is the key at 8. Moving it to 10 rewrites only
             // the time. The sample at beat 26 (16 + 10) must then give Key8, which shows that key
             // times count from the segment's start.
             edit.at = {NodeIndex(show, "path"), SegmentIndex(show, 16, "position"), 0, 1};
             edit.time = 10;
             return edit;
         },
         [=](auto& lines) { Replace(lines, build8, "      key 10 : 18.5 35 285  0 -0.18 -1  0 1 0  58"); },
         {{"position", 26, Key8}}},
        {"change a key's value",
         [](const project::Project& show) {
             SourceEdit edit{SourceEdit::Kind::SetKeyValues};
             // A single value for the card output. The sample at beat 29 checks that the next card
             // segment still gives 7.
             edit.at = {NodeIndex(show, "path"), SegmentIndex(show, 20, "card"), 0, 0};
             edit.values = {6};
             return edit;
         },
         [](auto& lines) {
             // The key under "segment 20 8" is the first "key 0 : 1".
             Replace(lines, "      key 0 : 1", "      key 0 : 6");
         },
         {{"card", 21, {6}}, {"card", 29, {7}}}},
        {"insert a key",
         [](const project::Project& show) {
             SourceEdit edit{SourceEdit::Kind::InsertKey};
             // Key -1 lets `time` choose the place. A time of 4 falls after the key at 0, so the
             // new line is expected right after that key, with its values written one space apart.
             edit.at = {NodeIndex(show, "path"), SegmentIndex(show, 0, "position"), 0, -1};
             edit.time = 4;
             edit.values = NewView;
             return edit;
         },
         [](auto& lines) {
             InsertAfter(lines, "      key 0 : 18.5 150 430  0 -0.26 -1  0 1 0  55", "      key 4 : 1 2 3 0 0 -1 0 1 0 40.5");
         },
         {{"position", 4, NewView}}},
        {"delete a key",
         [](const project::Project& show) {
             SourceEdit edit{SourceEdit::Kind::DeleteKey};
             edit.at = {NodeIndex(show, "path"), SegmentIndex(show, 16, "position"), 0, 1};
             return edit;
         },
         [=](auto& lines) { Replace(lines, build8, ""); },
         // Halfway between the segment's first and last keys.
         {{"position", 24, {18.5f, 50, 290, 0, -0.165f, -1, 0, 1, 0, 58.5f}}}},
        {"change a segment's interpolation",
         [](const project::Project& show) {
             SourceEdit edit{SourceEdit::Kind::SetInterpolation};
             edit.at = {NodeIndex(show, "path"), SegmentIndex(show, 31, "cue"), -1, -1};
             edit.number = 1;  // Linear
             return edit;
         },
         [](auto& lines) { Replace(lines, "  segment 31 1.5 Step Replace", "  segment 31 1.5 Linear Replace"); },
         {{"cue", 31.25f, {0.5f}}, {"cue", 47.25f, {0}}}},
        {"change a constant",
         [](const project::Project& show) {
             SourceEdit edit{SourceEdit::Kind::SetConstant};
             edit.at.node = NodeIndex(show, "grade");
             // The input is found by the name cg_global_gain+1, the second of the three values on
             // the cg_global_gain line, so only the middle 1.6 may change.
             const auto& inputs = show.nodes[edit.at.node].inputs;
             for (size_t k = 0; k < inputs.size(); ++k)
                 if (inputs[k].name == "cg_global_gain+1") edit.input = static_cast<int32_t>(k);
             edit.number = 0.25f;
             return edit;
         },
         [](auto& lines) {
             Replace(lines, "  in cg_global_gain float 1.6 1.6 1.6", "  in cg_global_gain float 1.6 0.25 1.6");
         },
         {}},
        {"move a card two beats later",
         [](const project::Project& show) {
             SourceEdit edit{SourceEdit::Kind::MoveSegment};
             // Moving the card at 20 by 2 puts its start at 22 and keeps its 8 beats. The segment
             // before grows from 6 to 8, and the one after starts at 30 and shrinks from 8 to 6,
             // so 14 + 8 = 22 and 30 + 6 = 36 leave no gap. Beat 21 now reads 7 from the longer
             // segment before it.
             edit.at = {NodeIndex(show, "path"), SegmentIndex(show, 20, "card"), -1, -1};
             edit.time = 2;
             return edit;
         },
         [](auto& lines) {
             Replace(lines, "  segment 14 6 Linear Replace", "  segment 14 8 Linear Replace");
             Replace(lines, "  segment 20 8 Linear Replace", "  segment 22 8 Linear Replace");
             Replace(lines, "  segment 28 8 Linear Replace", "  segment 30 6 Linear Replace");
         },
         {{"card", 21, {7}}, {"card", 22, {1}}, {"card", 29.5f, {1}}, {"card", 30, {7}}, {"card", 36, {2}}}},
    };
}

TEST(SourceEdit, EachEditChangesOnlyItsLinesCompilesAndEvaluatesAsMeant) {
    const std::string original = ShowText();
    const project::Project show = project::ParseSource(original, "show.project");
    // Every case starts from the same original text and uses indices from the same parsed show, so
    // no case sees another's edit.
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::string result, error;
        ASSERT_TRUE(ApplySourceEdit(original, c.edit(show), result, error)) << error;
        std::vector<std::string> expected = Lines(original);
        c.expect(expected);
        // Comparing the whole text against the hand-edited lines catches any change outside the
        // expected lines, spacing and line endings included.
        EXPECT_EQ(result, Join(expected));
        project::Project edited;
        // The edited text must both parse and pass CheckProject; a throw from either fails the
        // case.
        ASSERT_NO_THROW({
            edited = project::ParseSource(result, "show.project");
            project::CheckProject(edited, "show.project");
        });
        const project::Node& path = edited.nodes[NodeIndex(edited, "path")];
        for (const Sample& sample : c.samples) {
            // An empty third argument is passed, and each expected value is read at the output's
            // index plus its component number.
            const std::vector<float> values = SampleCurveOutputs(path, sample.beat, {});
            const int32_t first = OutputIndex(path, sample.output);
            for (size_t j = 0; j < sample.values.size(); ++j)
                EXPECT_NEAR(values[first + j], sample.values[j], 1e-5) << sample.output << " at " << sample.beat;
        }
        if (c.name == "change a constant") {
            const project::Node& grade = edited.nodes[NodeIndex(edited, "grade")];
            for (const project::Input& input : grade.inputs) {
                if (input.name == "cg_global_gain+1") {
                    // The input's value is held as raw bits, so bit_cast recovers the float for an
                    // exact comparison with 0.25.
                    EXPECT_EQ(std::bit_cast<float>(input.value), 0.25f);
                }
            }
        }
    }
}

TEST(SourceEdit, RefusesWhatCannotBeMadeAndLeavesTheTextAlone) {
    const std::string original = ShowText();
    const project::Project show = project::ParseSource(original, "show.project");
    const int32_t path = NodeIndex(show, "path");
    const int32_t grade = NodeIndex(show, "grade");
    struct Refusal {
        std::string name;
        SourceEdit edit;
        std::string message;
    };
    SourceEdit lastKey{SourceEdit::Kind::DeleteKey};
    // Deleting key 0 of the card segment at 20 must be refused because its track would be left
    // with no key.
    lastKey.at = {path, SegmentIndex(show, 20, "card"), 0, 0};
    SourceEdit squeeze{SourceEdit::Kind::MoveSegment};
    squeeze.at = {path, SegmentIndex(show, 20, "card"), -1, -1};
    squeeze.time = 8;  // the next card's 8 beats would be gone
    SourceEdit connected{SourceEdit::Kind::SetConstant};
    connected.at.node = grade;
    connected.input = 1;  // picture <- bloomComposite.picture
    SourceEdit nowhere{SourceEdit::Kind::MoveKey};
    // Segment 999 lies past the path's segments, so the address points at nothing.
    nowhere.at = {path, 999, 0, 0};
    SourceEdit values{SourceEdit::Kind::SetKeyValues};
    // Position keys hold 10 values, so a list of 2 is refused instead of being written in part.
    values.at = {path, SegmentIndex(show, 0, "position"), 0, 0};
    values.values = {1, 2};
    for (const Refusal& r : std::vector<Refusal>{{"the last key", lastKey, "a track keeps at least one key"},
                                                 {"a neighbour squeezed out", squeeze, "the segment after would vanish"},
                                                 {"a connected input", connected, "the input is connected, not a constant"},
                                                 {"no such segment", nowhere, "no such segment"},
                                                 {"too few values", values, "the key has 10 values, not 2"}}) {
        SCOPED_TRACE(r.name);
        // The result starts as "untouched", so the checks show that a refusal writes nothing into
        // it; the error must match the message exactly.
        std::string result = "untouched", error;
        EXPECT_FALSE(ApplySourceEdit(original, r.edit, result, error));
        EXPECT_EQ(error, r.message);
        EXPECT_EQ(result, "untouched");
    }
}

TEST(ShowEdits, UndoRestoresTheFileByteForByteAndRedoRepeatsTheEdit) {
    // The process id keeps the folder apart from other runs happening at the same time. The test
    // edits a copy and never the checked-in show.
    const fs::path folder = fs::temp_directory_path() / ("zelvane-show-edits-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string file = (folder / "show.project").string();
    const std::string original = ShowText();
    ASSERT_TRUE(ReplaceWholeFile(file, original));
    const project::Project show = project::ParseSource(original, "show.project");
    ShowEdits edits(file);
    std::vector<std::string> afterEach;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::string error, before, after;
        ASSERT_TRUE(ReadWholeFile(file, before));
        // Edits accumulate, because after each Redo the file keeps that case's change. Each edit
        // is therefore built from the file as it reads now, not from the original show.
        ASSERT_TRUE(edits.Apply(c.edit(project::ParseSource(before, "show.project")), error)) << error;
        ASSERT_TRUE(ReadWholeFile(file, after));
        EXPECT_NE(after, before);
        ASSERT_TRUE(edits.Undo(error)) << error;
        std::string undone;
        ASSERT_TRUE(ReadWholeFile(file, undone));
        // Undo must give back `before` byte for byte, and Redo must then give back exactly the
        // same `after`.
        EXPECT_EQ(undone, before);
        ASSERT_TRUE(edits.Redo(error)) << error;
        std::string redone;
        ASSERT_TRUE(ReadWholeFile(file, redone));
        EXPECT_EQ(redone, after);
    }
    // Every edit undone in turn leads back to the show as it was.
    std::string error;
    while (edits.canUndo()) ASSERT_TRUE(edits.Undo(error)) << error;
    std::string text;
    ASSERT_TRUE(ReadWholeFile(file, text));
    EXPECT_EQ(text, original);

    // An edit whose result would not compile is not written; a save from
    // elsewhere is not overwritten by an undo.
    SourceEdit broken{SourceEdit::Kind::MoveKey};
    broken.at = {NodeIndex(show, "path"), 999, 0, 0};
    // This edit fails before anything is written. The failed Apply also leaves the redo history
    // intact, so the Redo that follows still succeeds.
    EXPECT_FALSE(edits.Apply(broken, error));
    ASSERT_TRUE(edits.Redo(error)) << error;
    // The file is overwritten from outside, so it no longer holds what the studio last wrote. Undo
    // must refuse and leave that text in place.
    ASSERT_TRUE(ReplaceWholeFile(file, original + "\n# saved elsewhere\n"));
    EXPECT_FALSE(edits.Undo(error));
    EXPECT_NE(error.find("changed outside the studio"), std::string::npos) << error;
    ASSERT_TRUE(ReadWholeFile(file, text));
    EXPECT_EQ(text, original + "\n# saved elsewhere\n");
    fs::remove_all(folder);
}

}  // namespace
