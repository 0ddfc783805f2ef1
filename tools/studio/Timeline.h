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

    void FindRows(const project::Project& show);
    void SampleCurves(const TimelineState& state, int columns);
    double BeatAt(float x) const;
    float XOf(double beat) const;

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
