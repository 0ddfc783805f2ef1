#pragma once
// Edits of the show source made from the studio, written into the text the
// way a careful hand would: only the numbers or the lines an edit is about
// change, and comments, spacing and every other line stay byte for byte, so
// `git diff` shows just the edit.
//
// Nodes, inputs, segments, tracks and keys are addressed by the indices the
// compiled Project uses (project::Project). An edit picked on the screen is
// also named by what it is about (NameEdit): the file may have changed since
// the show on screen was read, and the edit then finds the same thing in the
// file as it is, or is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/project/ProjectModel.h"

struct KeyAddress {
    int32_t node = -1;
    int32_t segment = -1;
    int32_t track = -1;
    int32_t key = -1;
};

// What an edit is about, by names and times, as the show on screen had it.
struct EditSubject {
    std::string node;
    std::string input;  // a constant's input slot
    bool segment = false;
    float start = 0.0f, duration = 0.0f;  // the segment's
    std::vector<std::string> outputs;     // the outputs its tracks write, in order
    std::string track;                    // the output the track writes
    bool key = false;
    float keyTime = 0.0f;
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
    // When set, `at` and `input` are found again in the text by these names.
    std::optional<EditSubject> subject;
};

// Names the edit by what its addresses point at in `shown`, the show they
// were picked from. False with one line in `error` when they point at
// nothing there.
bool NameEdit(SourceEdit& edit, const project::Project& shown, std::string& error);

// Applies `edit` to the source `text`. False with one line in `error` when
// the edit names nothing in the text or cannot be made (then `result` is
// untouched). The result is for the compiler to check like any save.
bool ApplySourceEdit(const std::string& text, const SourceEdit& edit, std::string& result, std::string& error);

// The shortest text that reads back as exactly this float.
std::string FloatText(float value);
