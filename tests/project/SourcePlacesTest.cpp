// The parser's record of where each part of a source stands: the bytes it
// names are the ones the part was read from, with their line and column.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/project/SourceParser.h"

namespace {

// Returns the bytes a place names; begin and end are byte offsets into the whole source, end
// exclusive, so begin 14 and end 16 yield two bytes.
std::string Text(const std::string& text, const project::TextPlace& place) {
    return text.substr(place.begin, place.end - place.begin);
}

// The line and column of a byte, counted from 1.
void ExpectLineAndColumn(const std::string& text, const project::TextPlace& place) {
    // Only '\n' ends a line here, so a carriage return before it stays a byte of the earlier line,
    // and a tab counts as one column like any other byte.
    int32_t line = 1;
    size_t lineStart = 0;
    for (size_t at = 0; at < place.begin; ++at)
        if (text[at] == '\n') ++line, lineStart = at + 1;
    EXPECT_EQ(place.line, line) << Text(text, place);
    EXPECT_EQ(place.column, static_cast<int32_t>(place.begin - lineStart + 1)) << Text(text, place);
}

// Reference conversion for words; the float checks below compare exactly, so the parser must give
// the same float as strtof for every number in the show.
float Number(const std::string& word) { return std::strtof(word.c_str(), nullptr); }

}  // namespace

TEST(SourcePlaces, EveryPartOfTheShowIsFoundWhereItWasRead) {
    // Binary mode keeps carriage returns, so the offsets the parser reports index the same bytes
    // as text.
    std::ifstream file(ZELVANE_SHOW_SOURCE, std::ios::binary);
    std::ostringstream whole;
    whole << file.rdbuf();
    const std::string text = whole.str();
    project::SourcePlaces places;
    const project::Project show = project::ParseSource(text, "show.project", &places);
    // Places run parallel to the parsed nodes, entry n describing node n; each inner list is
    // checked for the same length before it is indexed.
    ASSERT_EQ(places.nodes.size(), show.nodes.size());
    size_t constants = 0, keys = 0;
    for (size_t n = 0; n < show.nodes.size(); ++n) {
        const project::Node& node = show.nodes[n];
        const project::NodePlace& place = places.nodes[n];
        SCOPED_TRACE(node.name);
        EXPECT_EQ(place.statement.line.line, node.line);
        // Word 0 of a node statement is its keyword; word 1 must be exactly the node's name.
        EXPECT_EQ(Text(text, place.statement.words[1]), node.name);
        ExpectLineAndColumn(text, place.statement.words[1]);
        ASSERT_EQ(place.inputs.size(), node.inputs.size());
        for (size_t k = 0; k < node.inputs.size(); ++k) {
            const project::Input& input = node.inputs[k];
            const project::InputPlace& slot = place.inputs[k];
            // A value place exists exactly for constant inputs; connected inputs have none.
            EXPECT_EQ(slot.value.has_value(), input.source == project::ConstantSource) << input.name;
            if (!slot.value || input.kind != project::KindFloat) continue;
            ExpectLineAndColumn(text, *slot.value);
            // input.value holds the float's bits, so bit_cast recovers the number to compare with
            // the parsed word.
            EXPECT_EQ(Number(Text(text, *slot.value)), std::bit_cast<float>(input.value)) << input.name;
            ++constants;
        }
        ASSERT_EQ(place.segments.size(), node.segments.size());
        for (size_t s = 0; s < node.segments.size(); ++s) {
            const project::Segment& segment = node.segments[s];
            const std::vector<project::TextPlace>& words = place.segments[s].statement.words;
            // A segment statement gives start, duration and interpolation as words 1 to 3.
            EXPECT_EQ(Number(Text(text, words[1])), segment.start);
            EXPECT_EQ(Number(Text(text, words[2])), segment.duration);
            EXPECT_EQ(Text(text, words[3]), project::InterpolationName(segment.interpolation));
            ASSERT_EQ(place.segments[s].tracks.size(), segment.tracks.size());
            for (size_t t = 0; t < segment.tracks.size(); ++t) {
                const project::Track& track = segment.tracks[t];
                const project::TrackPlace& trackPlace = place.segments[s].tracks[t];
                // track.output indexes the node's outputs, and the track statement's second word
                // must name that output.
                EXPECT_EQ(Text(text, trackPlace.statement.words[1]), node.outputs[track.output].name);
                ASSERT_EQ(trackPlace.keys.size(), track.keys.size());
                for (size_t k = 0; k < track.keys.size(); ++k) {
                    const project::StatementPlace& key = trackPlace.keys[k];
                    ExpectLineAndColumn(text, key.line);
                    EXPECT_EQ(Text(text, key.words[0]), "key");
                    EXPECT_EQ(Number(Text(text, key.words[1])), track.keys[k].time);
                    // A key's values are its last words.
                    const size_t first = key.words.size() - track.keys[k].values.size();
                    for (size_t v = 0; v < track.keys[k].values.size(); ++v)
                        EXPECT_EQ(Number(Text(text, key.words[first + v])), track.keys[k].values[v]);
                    ++keys;
                }
            }
        }
    }
    // The show has plenty of both: the loops above ran.
    EXPECT_GT(constants, 10u);
    EXPECT_GT(keys, 10u);
}

TEST(SourcePlaces, LinesAndColumnsCountBytesAcrossTabsCrLfAndComments) {
    const std::string text =
        "length 4\r\n"
        "output n # node m ValueNode\n"
        "\n"
        "node n ValueNode\n"
        "\tin  v float 1\t-2 # 3\r\n"
        "  in w float <- n.out\n"
        "\tout out float";
    project::SourcePlaces places;
    project::ParseSource(text, "s", &places);
    ASSERT_EQ(places.nodes.size(), 1u);
    const project::NodePlace& node = places.nodes[0];
    EXPECT_EQ(node.statement.line.line, 4);
    // The float input v carries two values and so takes two input places sharing one statement
    // line; the connected w is the third.
    ASSERT_EQ(node.inputs.size(), 3u);
    struct Expected {
        int32_t line, column;
        const char* word;
    };
    // In "\tin  v float 1\t-2", the tab, "in", two spaces, "v", a space, "float" and a space fill
    // columns 1 to 13. So "1" stands at 14 and "-2", after one tab, at 16, and "# 3" gives no
    // value.
    const Expected values[] = {{5, 14, "1"}, {5, 16, "-2"}};
    for (size_t k = 0; k < 2; ++k) {
        ASSERT_TRUE(node.inputs[k].value);
        EXPECT_EQ(node.inputs[k].value->line, values[k].line);
        EXPECT_EQ(node.inputs[k].value->column, values[k].column);
        EXPECT_EQ(Text(text, *node.inputs[k].value), values[k].word);
        // The statement's line runs to its line break, a carriage return included.
        EXPECT_EQ(Text(text, node.inputs[k].line), "\tin  v float 1\t-2 # 3\r");
    }
    EXPECT_FALSE(node.inputs[2].value);
    // w's line stops before its '\n' and holds no carriage return.
    EXPECT_EQ(Text(text, node.inputs[2].line), "  in w float <- n.out");
}
