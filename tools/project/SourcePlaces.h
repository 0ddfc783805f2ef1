#pragma once
// Where the parts of a Project source stand in its text, as the parser read
// them: a tool that changes one number or one line (the studio's edits) takes
// the bytes from here and leaves every other byte as it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace project {

// A stretch of the text: the bytes [begin, end), starting at `line` and
// `column` (both counted from 1, the column in bytes).
struct TextPlace {
    int32_t line = 0;
    int32_t column = 0;
    size_t begin = 0;
    size_t end = 0;
};

// A statement: its whole line without the line break, and its words (a
// comment is no word).
struct StatementPlace {
    TextPlace line;
    std::vector<TextPlace> words;
};

// An input slot: the statement that made it and, for a constant, the word
// holding its value (none for a connection or a system source).
struct InputPlace {
    TextPlace line;
    std::optional<TextPlace> value;
};

struct TrackPlace {
    StatementPlace statement;
    std::vector<StatementPlace> keys;
};

struct SegmentPlace {
    StatementPlace statement;
    std::vector<TrackPlace> tracks;
};

// In the order of the node's inputs and segments in the Project.
struct NodePlace {
    StatementPlace statement;
    std::vector<InputPlace> inputs;
    std::vector<SegmentPlace> segments;
};

// In the order of the Project's nodes.
struct SourcePlaces {
    std::vector<NodePlace> nodes;
};

}  // namespace project
