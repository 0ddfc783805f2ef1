// Edits land on their own bytes whatever the layout of the source: tabs,
// CRLF lines, comments that look like statements, several values on a line,
// a last line without a line break.
#include "tools/studio/SourceEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Mixes CRLF and LF line endings, tabs as indentation and between values, a comment line that
// imitates statements, and no line break at the end. Every key address below starts with node 0,
// the only node, `path`.
const std::string Source =
    "length 8\r\n"
    "output path\r\n"
    "# key 99 : 1 and node x CurveNode are only a comment\n"
    "node path CurveNode\n"
    "\tout card float\n"
    "\tin gain float 1.5\t2 # two\n"
    "\tin from float <- path.card\n"
    "\tsegment 0 4 Linear Replace\n"
    "\t\ttrack card 1\n"
    "\t\t\tkey 0 : 1\r\n"
    "\t\t\tkey 2 flags 1 :  3   # mid\n"
    "\tsegment 4 4 Step Replace\n"
    "\t\ttrack card 1\n"
    "\t\t\tkey 0 : 5\n"
    "\t\t\tkey 1 : 6";

// The source with `from` (which must be there once) replaced by `to`.
std::string With(const std::string& from, const std::string& to) {
    // Both expectations record a failure but still return a string, so a missing or repeated
    // `from` is reported by name instead of stopping the test.
    const size_t at = Source.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(Source.find(from, at + 1), std::string::npos) << from;
    return Source.substr(0, at) + to + Source.substr(at + from.size());
}

// Writes the value into both `time` and `number`, so each kind gets it whichever of the two fields
// it reads.
SourceEdit Edit(SourceEdit::Kind kind, KeyAddress at, float time = 0, std::vector<float> values = {}) {
    SourceEdit edit(kind);
    edit.at = at;
    edit.time = time;
    edit.number = time;
    edit.values = std::move(values);
    return edit;
}

}  // namespace

TEST(SourceEdit, EachEditChangesOnlyItsBytesInAnyLayout) {
    using Kind = SourceEdit::Kind;
    struct Case {
        const char* name;
        SourceEdit edit;
        std::string expected;
    };
    // Input 1 is the second value on gain's line, so only the 2 between the tab and the comment
    // may change.
    SourceEdit constant = Edit(Kind::SetConstant, {0, -1, -1, -1}, 0.25f);
    constant.input = 1;
    // Three cases need a closer look. Key 0 of segment 1, asked to move to 2, stops at the next
    // key's time, 1. A key inserted after the unterminated last line brings its own leading line
    // break. In the MoveSegment case, the second replace can use an offset found in Source because
    // the first change keeps the text the same length.
    const Case cases[] = {
        {"the second of two constants", constant, With("1.5\t2 #", "1.5\t0.25 #")},
        {"a key's time", Edit(Kind::MoveKey, {0, 0, 0, 1}, 3), With("key 2 flags", "key 3 flags")},
        {"a key stops at its neighbour", Edit(Kind::MoveKey, {0, 1, 0, 0}, 2), With("key 0 : 5", "key 1 : 5")},
        {"the values of a CRLF line", Edit(Kind::SetKeyValues, {0, 0, 0, 0}, 0, {2}), With("key 0 : 1\r", "key 0 : 2\r")},
        {"values after flags", Edit(Kind::SetKeyValues, {0, 0, 0, 1}, 0, {4}), With(":  3   #", ":  4   #")},
        {"an interpolation", Edit(Kind::SetInterpolation, {0, 1, -1, -1}, 4), With("4 4 Step", "4 4 Hermite")},
        {"a key between two", Edit(Kind::InsertKey, {0, 0, 0, -1}, 1, {9}),
         With("key 0 : 1\r\n", "key 0 : 1\r\n\t\t\tkey 1 : 9\n")},
        {"a key after the last line", Edit(Kind::InsertKey, {0, 1, 0, -1}, 3, {7}), Source + "\n\t\t\tkey 3 : 7"},
        {"a key where one is", Edit(Kind::InsertKey, {0, 1, 0, -1}, 1, {8}), With("key 1 : 6", "key 1 : 8")},
        {"the last line", Edit(Kind::DeleteKey, {0, 1, 0, 1}), With("\n\t\t\tkey 1 : 6", "")},
        {"a line with a comment", Edit(Kind::DeleteKey, {0, 0, 0, 1}), With("\t\t\tkey 2 flags 1 :  3   # mid\n", "")},
        {"a segment and its neighbour", Edit(Kind::MoveSegment, {0, 1, -1, -1}, -1),
         With("segment 0 4 Linear", "segment 0 3 Linear").replace(Source.find("segment 4 4"), 11, "segment 3 4")},
    };
    for (const Case& c : cases) {
        std::string result, error;
        // Each case starts from the untouched Source, so no case depends on another.
        ASSERT_TRUE(ApplySourceEdit(Source, c.edit, result, error)) << c.name << ": " << error;
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST(SourceEdit, ATextTheCompilerRefusesTakesNoEdit) {
    std::string result = "untouched", error;
    SourceEdit edit(SourceEdit::Kind::MoveKey);
    edit.at = {0, 0, 0, 1};
    edit.time = 3;
    EXPECT_FALSE(ApplySourceEdit(Source + "\nkye 4 : 1\n", edit, result, error));
    EXPECT_EQ(error, "source:16: node 'path': unknown statement 'kye'");
    EXPECT_EQ(result, "untouched");
}
