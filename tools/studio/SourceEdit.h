#pragma once
// Edits of the show source made from the studio, written into the text the
// way a careful hand would: only the numbers or the lines an edit is about
// change, and comments, spacing and every other line stay byte for byte, so
// `git diff` shows just the edit.
//
// Nodes, inputs, segments, tracks and keys are addressed by the indices the
// compiled Project uses (project::Project), so an edit picked on the screen
// from the running show names the same thing in the text.
#include <cstdint>
#include <string>
#include <vector>

struct KeyAddress {
    int32_t node = -1;
    int32_t segment = -1;
    int32_t track = -1;
    int32_t key = -1;
};

struct SourceEdit {
    enum class Kind {
        MoveKey,           // key to `time` (segment time), kept between its neighbours
        SetKeyValues,      // key's values to `values`
        InsertKey,         // a key at `time` with `values` into the track (or the values of one already there)
        DeleteKey,         // the key; a track keeps at least one
        SetInterpolation,  // the segment's interpolation to `number`
        SetConstant,       // constant input slot `input` of `node` to `number`
        MoveSegment,       // the segment by `time` beats; its neighbours of the same tracks follow
    };
    explicit SourceEdit(Kind what = Kind::MoveKey) : kind(what) {}
    Kind kind;
    KeyAddress at;
    int32_t input = -1;
    float time = 0.0f;
    float number = 0.0f;
    std::vector<float> values;
};

// Applies `edit` to the source `text`. False with one line in `error` when
// the edit names nothing in the text or cannot be made (then `result` is
// untouched). The result is for the compiler to check like any save.
bool ApplySourceEdit(const std::string& text, const SourceEdit& edit, std::string& result, std::string& error);

// The shortest text that reads back as exactly this float.
std::string FloatText(float value);
