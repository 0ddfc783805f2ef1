#pragma once
// The timeline panel: a beat and bar grid with the sections, the music's
// level, the loop and the playhead, and one track per output group of every
// curve node (position, direction, up, fov, card, cue ...) with its segments,
// its keys marked by their interpolation, its curves and its value at the
// playhead. The ruler scrubs, the level strip sets the loop; keys and
// segments are picked and dragged in the tracks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/project/ProjectModel.h"
#include "tools/studio/ShowSections.h"
#include "tools/studio/SourceEdit.h"

struct ImDrawList;

// What is picked for editing: a key (all four indices) or a segment (key -1).
struct EditSelection {
    KeyAddress at;
    bool key() const { return at.key >= 0; }
    bool segment() const { return at.segment >= 0; }
};

struct TimelineState {
    const project::Project& show;
    int32_t revision;  // changes whenever the show source was read again
    const std::vector<ShowSection>& sections;
    // The music's level, `levelsPerBeat` values to the beat from beat 0.
    const std::vector<float>& levels;
    double levelsPerBeat;
    double length;    // beats
    double playhead;  // beats
    double loopIn, loopOut;  // beats; -1: not set
    bool playing;
};

struct TimelineActions {
    double seekTo = -1.0;
    bool setLoop = false;
    double loopIn = -1.0, loopOut = -1.0;
    std::optional<SourceEdit> edit;
};

// Times snap to a quarter beat, unless Shift is held.
constexpr double SnapBeats = 0.25;
double SnapBeat(double beat, bool free);

// The beat at `x` pixels on a timeline whose beats `from` to `to` span the
// pixels `left` to `right`.
double BeatAtX(float x, float left, float right, double from, double to);
// The beat a click on the ruler or the level strip at `x` seeks to: on the
// grid like a drag (a click meant for beat 88 lands on 88, not 87.957), free
// with Shift, within the show's `length`.
double ClickedBeat(float x, float left, float right, double from, double to, bool free, double length);

class Timeline {
public:
    // Draws the panel over the window's bottom `height` pixels.
    void Draw(const TimelineState& state, float width, float height, EditSelection& selection,
              TimelineActions& actions);

private:
    struct Row {
        int32_t node;
        int32_t first, count;  // outputs
        std::string label;
    };
    enum class Drag { None, Scrub, Loop, Key, Segment, Pan };
    // Where the panel lies on screen in this frame (the beat area is left_ to right_).
    struct Frame {
        float originX = 0;
        float top = 0, bottom = 0;
        float tracksTop = 0, rowHeight = 0;
        double perPixel = 0;  // beats
        bool hovered = false;
    };
    // Where the mouse acts in this frame.
    struct Pointer {
        float x = 0, y = 0;
        double beat = 0;
        bool pressed = false, released = false;
        bool free = false;  // Shift: no snapping
    };
    struct LoopSpan {
        double in, out;
    };
    // A segment's strip (x0 to x1) or one of its keys (at x0), where it is drawn.
    struct RowItem {
        EditSelection at;
        float x0 = 0, x1 = 0;
        bool picked = false;
        int32_t interpolation = 0;
    };

    void FindRows(const project::Project& show);
    void SampleCurves(const TimelineState& state, int columns);
    double BeatAt(float x) const;
    double ClickedAt(const TimelineState& state, const Pointer& pointer) const;
    float XOf(double beat) const;

    // Layout: the panel, the pointer, the view and where each item goes.
    Frame LayOut(const TimelineState& state, float width, float height);
    Pointer ReadPointer() const;
    void MoveView(const TimelineState& state, const Frame& frame, const Pointer& pointer);
    LoopSpan LoopShown(const TimelineState& state, const Pointer& pointer) const;
    double DragDelta(const Pointer& pointer) const;
    std::vector<RowItem> RowItems(const project::Project& show, const Row& row, const EditSelection& selection,
                                  double dragDelta) const;
    // Drawing.
    void DrawRuler(ImDrawList* draw, const TimelineState& state, const Frame& frame) const;
    void DrawLoop(ImDrawList* draw, const Frame& frame, const LoopSpan& loop) const;
    void DrawTracks(ImDrawList* draw, const TimelineState& state, const Frame& frame, const EditSelection& selection,
                    double dragDelta) const;
    void DrawCurves(ImDrawList* draw, const Row& row, const Frame& frame, float y1) const;
    void DrawPlayhead(ImDrawList* draw, const TimelineState& state, const Frame& frame, const Pointer& pointer) const;
    // Hit-testing.
    EditSelection HitAt(const TimelineState& state, const Frame& frame, const Pointer& pointer,
                        const EditSelection& selection, double dragDelta) const;
    // Presses, drags and the edits they end in.
    void Press(const TimelineState& state, const Frame& frame, const Pointer& pointer, const EditSelection& hit,
               EditSelection& selection);
    void Follow(const TimelineState& state, const Frame& frame, const Pointer& pointer, TimelineActions& actions);
    void Release(const TimelineState& state, const Pointer& pointer, const LoopSpan& loop,
                 const EditSelection& selection, double dragDelta, TimelineActions& actions);
    SourceEdit DragEdit(const TimelineState& state, const EditSelection& selection, double dragDelta) const;
    void SegmentMenu(TimelineActions& actions) const;

    std::vector<Row> rows_;
    int32_t rowsRevision_ = -1;
    // Per curve node, the sampled outputs at each column.
    std::vector<std::vector<std::vector<float>>> samples_;
    int32_t samplesRevision_ = -1;
    double sampledFrom_ = 0, sampledTo_ = 0;
    int sampledColumns_ = 0;

    double viewFrom_ = 0.0, viewTo_ = -1.0;
    float left_ = 0.0f, right_ = 1.0f;  // the beat area in screen pixels
    Drag drag_ = Drag::None;
    double pressBeat_ = 0.0;
    float pressX_ = 0.0f;
    double dragFrom_ = 0.0;  // the dragged thing's beat at the press
    EditSelection popup_;
};
