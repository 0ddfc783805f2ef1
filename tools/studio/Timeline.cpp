/*
 * Draws the studio's bottom ImGui panel: a beat ruler with bar numbers and section marks, the
 * music's level, the loop span, and one row per group of curve-node outputs showing segment
 * strips, keys and sampled curves. Draw runs each frame in a fixed order: rebuild rows when the
 * show's revision changes, lay out, read the pointer, move the view, resample, draw, hit-test,
 * then Press, Follow and Release. Those last three turn mouse input into drag state and into
 * TimelineActions (seek, loop, source edit) for the caller to apply. The view range, the pixel
 * span left_..right_, the drag fields and the sample and row caches persist between frames.
 */
#include "tools/studio/Timeline.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graph/Graph.h"
#include "tools/studio/ImGuiLayer.h"
#include "tools/studio/CurveSample.h"

namespace {

// Left column holding row labels and live values; beats start to its right.
constexpr float LabelWidth = 230.0f;
constexpr float RulerHeight = 36.0f;  // bar numbers, then section names
// Height of the music-level strip between the ruler and the first track row.
constexpr float LevelHeight = 24.0f;
constexpr float StripHeight = 6.0f;  // the segment strip under each track
constexpr float KeyReach = 6.0f;     // pixels around a key that pick it

const ImU32 GridColour = IM_COL32(255, 255, 255, 18);
const ImU32 BarColour = IM_COL32(255, 255, 255, 45);
const ImU32 SectionColour = IM_COL32(255, 210, 120, 150);
const ImU32 PlayheadColour = IM_COL32(255, 70, 60, 255);
const ImU32 LoopColour = IM_COL32(90, 160, 255, 45);
const ImU32 TextColour = IM_COL32(220, 220, 220, 255);
const ImU32 DimText = IM_COL32(150, 150, 150, 255);
// Only four curve colours exist, and both DrawTracks and DrawCurves stop after a row's fourth
// component.
const ImU32 CurveColours[] = {IM_COL32(240, 120, 110, 220), IM_COL32(120, 220, 120, 220), IM_COL32(120, 160, 250, 220),
                              IM_COL32(230, 200, 90, 220)};
const ImU32 SelectedColour = IM_COL32(255, 255, 255, 255);
// Key marks by interpolation: Step, Linear, CatmullRom, CosineBlend, Hermite.
const ImU32 KeyColours[] = {IM_COL32(250, 170, 60, 255), IM_COL32(120, 200, 255, 255), IM_COL32(190, 140, 255, 255),
                            IM_COL32(140, 230, 200, 255), IM_COL32(255, 130, 200, 255)};

// Text before the last '+': "pos+1" gives "pos", and a name without '+' is returned whole.
std::string BaseName(const std::string& output) {
    const size_t plus = output.rfind('+');
    return plus == std::string::npos ? output : output.substr(0, plus);
}

// Half-open overlap test: a track with output 2 and components 3 covers outputs 2..4, so a row
// with first 4 and count 1 matches.
bool Covers(const project::Track& track, int32_t first, int32_t count) {
    return track.output < first + count && first < track.output + track.components;
}

void DrawKeyMark(ImDrawList* draw, ImVec2 at, int32_t interpolation, ImU32 colour) {
    const float r = 4.5f;
    switch (interpolation) {
        case 0: draw->AddRectFilled({at.x - r, at.y - r}, {at.x + r, at.y + r}, colour); break;  // Step: a square
        case 1:  // Linear: a diamond
            draw->AddQuadFilled({at.x, at.y - r - 1}, {at.x + r + 1, at.y}, {at.x, at.y + r + 1}, {at.x - r - 1, at.y},
                                colour);
            break;
        // Interpolation values other than 0 and 1, including unexpected ones, get a dot.
        default: draw->AddCircleFilled(at, r, colour); break;  // the smooth ones: a dot
    }
}

// Reads a value from the running graph; it yields 0 when there is no graph, the node slot is past
// the end or empty, or the output is out of range.
float RunningOutput(int32_t node, int32_t output) {
    if (!TheGraph || node >= TheGraph->nodes.count || !TheGraph->nodes[node]) return 0.0f;
    const Node& running = *TheGraph->nodes[node];
    return output < running.outputCount ? WordToFloat(running.outputs[output].value) : 0.0f;
}

}  // namespace

// Rounds to the nearest multiple of SnapBeats; Shift (free) keeps the exact beat.
double SnapBeat(double beat, bool free) { return free ? beat : std::round(beat / SnapBeats) * SnapBeats; }

// Linear map from pixels to beats: with left 230, right 1230 and view 0..16, x 730 gives beat 8.
double BeatAtX(float x, float left, float right, double from, double to) {
    return from + (x - left) / (right - left) * (to - from);
}

double ClickedBeat(float x, float left, float right, double from, double to, bool free, double length) {
    return std::clamp(SnapBeat(BeatAtX(x, left, right, from, to), free), 0.0, length);
}

double Timeline::BeatAt(float x) const { return BeatAtX(x, left_, right_, viewFrom_, viewTo_); }
double Timeline::ClickedAt(const TimelineState& state, const Pointer& pointer) const {
    return ClickedBeat(pointer.x, left_, right_, viewFrom_, viewTo_, pointer.free, state.length);
}
// The inverse of BeatAtX, using the view saved on this Timeline.
float Timeline::XOf(double beat) const {
    return left_ + static_cast<float>((beat - viewFrom_) / (viewTo_ - viewFrom_)) * (right_ - left_);
}

// Consecutive outputs sharing a base name form one row, and an output named exactly its base
// starts a new one. For example, outputs pos, pos+1, pos+2, alpha give row pos (first 0, count 3)
// and row alpha (first 3, count 1).
void Timeline::FindRows(const project::Project& show) {
    rows_.clear();
    for (size_t n = 0; n < show.nodes.size(); ++n) {
        const project::Node& node = show.nodes[n];
        if (node.type != project::CurveNodeType) continue;
        for (size_t k = 0; k < node.outputs.size();) {
            const std::string base = BaseName(node.outputs[k].name);
            size_t end = k + 1;
            while (end < node.outputs.size() && BaseName(node.outputs[end].name) == base && node.outputs[end].name != base)
                ++end;
            rows_.push_back({static_cast<int32_t>(n), static_cast<int32_t>(k), static_cast<int32_t>(end - k),
                             node.name + "." + base});
            k = end;
        }
    }
}

void Timeline::SampleCurves(const TimelineState& state, int columns) {
    // Resampling happens only when the show's revision, the view range or the column count
    // changes.
    if (samplesRevision_ == state.revision && sampledFrom_ == viewFrom_ && sampledTo_ == viewTo_ &&
        sampledColumns_ == columns)
        return;
    samplesRevision_ = state.revision;
    sampledFrom_ = viewFrom_;
    sampledTo_ = viewTo_;
    sampledColumns_ = columns;
    // Indexed by node position, so DrawCurves can look rows up by row.node; nodes that are not
    // curves keep an empty entry.
    samples_.assign(state.show.nodes.size(), {});
    for (size_t n = 0; n < state.show.nodes.size(); ++n) {
        const project::Node& node = state.show.nodes[n];
        if (node.type != project::CurveNodeType) continue;
        std::vector<float> held;
        for (int c = 0; c < columns; ++c) {
            // Column centres: with 500 columns over beats 0..16, column 0 samples beat 0.016.
            const double beat = viewFrom_ + (c + 0.5) / columns * (viewTo_ - viewFrom_);
            // The previous column's outputs are passed back in with each call.
            held = SampleCurveOutputs(node, static_cast<float>(beat), held);
            samples_[n].push_back(held);
        }
    }
}

Timeline::Frame Timeline::LayOut(const TimelineState& state, float width, float height) {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({0.0f, io.DisplaySize.y - height});
    ImGui::SetNextWindowSize({width, height});
    // The panel is pinned to the bottom-left at the given size, with scrolling and moving turned
    // off so the wheel and drags reach the timeline.
    ImGui::Begin("Timeline", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    Frame frame;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    frame.originX = origin.x;
    const ImVec2 size = ImGui::GetContentRegionAvail();
    // One invisible button covers the whole canvas and takes all three mouse buttons, at least 10
    // px each way.
    ImGui::InvisibleButton("canvas", {std::max(size.x, 10.0f), std::max(size.y, 10.0f)},
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    // AllowWhenBlockedByActiveItem keeps hover reported while a drag holds an item active.
    frame.hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    // An empty or inverted view resets to the whole show, at least one beat long.
    if (viewTo_ <= viewFrom_) viewFrom_ = 0.0, viewTo_ = std::max(state.length, 1.0);
    left_ = origin.x + LabelWidth;
    // Keeps right_ - left_ at least 10 px, so perPixel, BeatAtX and XOf never divide by zero.
    right_ = std::max(origin.x + size.x, left_ + 10.0f);
    frame.top = origin.y;
    frame.bottom = origin.y + size.y;
    frame.tracksTop = frame.top + RulerHeight + LevelHeight;
    // Rows split the space below the level strip, at least 12 px each; with no rows the height is
    // 0.
    frame.rowHeight = rows_.empty() ? 0.0f : std::max(12.0f, (frame.bottom - frame.tracksTop) / rows_.size());
    // Beats per pixel in the current view.
    frame.perPixel = (viewTo_ - viewFrom_) / (right_ - left_);
    return frame;
}

Timeline::Pointer Timeline::ReadPointer() const {
    const ImGuiIO& io = ImGui::GetIO();
    // A press or a release is taken where it happened, which may be some way
    // from where the mouse is when this (slow) frame notices it.
    const PointerMarks& marks = LastPointerMarks();
    Pointer pointer;
    // A press counts for the left or right button; a middle press is read directly in Press.
    pointer.pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    // A release is reported only while a drag is active and neither the left nor the middle button
    // is still held.
    pointer.released = drag_ != Drag::None && !ImGui::IsMouseDown(ImGuiMouseButton_Left) &&
                       !ImGui::IsMouseDown(ImGuiMouseButton_Middle);
    const ImVec2 at = pointer.pressed    ? ImVec2{marks.pressX, marks.pressY}
                      : pointer.released ? ImVec2{marks.releaseX, marks.releaseY}
                                         : io.MousePos;
    pointer.x = at.x;
    pointer.y = at.y;
    pointer.beat = BeatAt(pointer.x);
    // Shift turns snapping off for clicks and drags.
    pointer.free = io.KeyShift;
    return pointer;
}

void Timeline::MoveView(const TimelineState& state, const Frame& frame, const Pointer& pointer) {
    const ImGuiIO& io = ImGui::GetIO();
    // Wheel: zoom about the beat under the mouse.
    if (frame.hovered && io.MouseWheel != 0.0f) {
        // Wheel up narrows the span to 0.8 of its width; wheel down widens it by 1.25.
        const double factor = io.MouseWheel > 0 ? 0.8 : 1.25;
        // The span stays between 2 beats and 1.1 times the show length, or 2.2 beats for shorter
        // shows.
        const double span = std::clamp((viewTo_ - viewFrom_) * factor, 2.0, std::max(state.length, 2.0) * 1.1);
        const double at = std::clamp(pointer.beat, viewFrom_, viewTo_);
        const double ratio = (at - viewFrom_) / (viewTo_ - viewFrom_);
        // Keeps the beat under the mouse at the same x: view 0..16, mouse at beat 4, wheel up
        // gives span 12.8, ratio 0.25 and view 0.8..13.6.
        viewFrom_ = at - ratio * span;
        viewTo_ = viewFrom_ + span;
    }
    // While playing, the view follows the playhead.
    if (state.playing && drag_ == Drag::None && (state.playhead < viewFrom_ || state.playhead > viewTo_)) {
        const double span = viewTo_ - viewFrom_;
        // Jumps so the playhead sits a tenth of the span from the left edge, never before beat 0;
        // the view does not move while a drag is active.
        viewFrom_ = std::max(0.0, state.playhead - 0.1 * span);
        viewTo_ = viewFrom_ + span;
    }
}

Timeline::LoopSpan Timeline::LoopShown(const TimelineState& state, const Pointer& pointer) const {
    if (drag_ != Drag::Loop) return {state.loopIn, state.loopOut};
    // During a loop drag, both ends are snapped and ordered, so dragging leftward works too.
    const double press = SnapBeat(pressBeat_, pointer.free), now = SnapBeat(pointer.beat, pointer.free);
    return {std::min(press, now), std::max(press, now)};
}

double Timeline::DragDelta(const Pointer& pointer) const {
    // Snaps the item's new position, not the distance moved, so an item that started off the grid
    // lands on it. The result is only used during key or segment drags.
    return SnapBeat(dragFrom_ + (pointer.beat - pressBeat_), pointer.free) - dragFrom_;
}

// Each covering track gives one strip item followed by its keys. HitAt keeps the last item under
// the pointer, so this order lets keys win over their strip. A segment with several covering
// tracks gives several strips.
std::vector<Timeline::RowItem> Timeline::RowItems(const project::Project& show, const Row& row,
                                                  const EditSelection& selection, double dragDelta) const {
    std::vector<RowItem> items;
    const project::Node& node = show.nodes[row.node];
    for (size_t s = 0; s < node.segments.size(); ++s) {
        const project::Segment& segment = node.segments[s];
        for (size_t t = 0; t < segment.tracks.size(); ++t) {
            const project::Track& track = segment.tracks[t];
            if (!Covers(track, row.first, row.count)) continue;
            const bool segmentPicked = selection.at.node == row.node && selection.at.segment == static_cast<int32_t>(s);
            const double shift = drag_ == Drag::Segment && segmentPicked ? dragDelta : 0.0;
            RowItem strip;
            // Key index -1 marks a strip rather than a key.
            strip.at.at = {row.node, static_cast<int32_t>(s), static_cast<int32_t>(t), -1};
            strip.x0 = XOf(segment.start + shift);
            strip.x1 = XOf(segment.start + segment.duration + shift);
            strip.picked = segmentPicked;
            strip.interpolation = segment.interpolation;
            items.push_back(strip);
            for (size_t k = 0; k < track.keys.size(); ++k) {
                RowItem key = strip;
                key.at.at.key = static_cast<int32_t>(k);
                key.picked = segmentPicked && selection.at.track == static_cast<int32_t>(t) &&
                             selection.at.key == static_cast<int32_t>(k);
                // A key moves with its segment during a segment drag, and alone only when it is
                // the key being dragged.
                const double keyShift = drag_ == Drag::Key && key.picked ? dragDelta : shift;
                // Key times are relative to their segment's start.
                key.x0 = key.x1 = XOf(segment.start + track.keys[k].time + keyShift);
                items.push_back(key);
            }
        }
    }
    return items;
}

void Timeline::DrawRuler(ImDrawList* draw, const TimelineState& state, const Frame& frame) const {
    const float top = frame.top, bottom = frame.bottom;
    // The grid: bars always, beats when they are far enough apart.
    const double pixelsPerBeat = 1.0 / frame.perPixel;
    // Label density by bar width (4 beats): at least 40 px labels every bar, at least 12 px every
    // 4th bar, otherwise every 8th. At 5 px per beat a bar is 20 px, so every 4th bar is labelled.
    const int barStep = pixelsPerBeat * 4 >= 40 ? 1 : pixelsPerBeat * 4 >= 12 ? 4 : 8;
    // Integer beats from the first visible one, never before 0, through the view's end.
    for (int beat = std::max(0, static_cast<int>(viewFrom_)); beat <= viewTo_; ++beat) {
        const float x = XOf(beat);
        if (beat % 4 == 0) {
            draw->AddLine({x, top}, {x, bottom}, BarColour);
            if ((beat / 4) % barStep == 0) {
                char label[16];
                // Bars are numbered from 1: beat 8 starts bar 3.
                std::snprintf(label, sizeof label, "%d", beat / 4 + 1);
                draw->AddText({x + 2, top + 2}, DimText, label);
            }
        } else if (pixelsPerBeat >= 6) {
            // Beat lines start below the ruler and appear only at 6 px or more per beat.
            draw->AddLine({x, top + RulerHeight}, {x, bottom}, GridColour);
        }
    }
    for (const ShowSection& section : state.sections) {
        const float x = XOf(section.start);
        draw->AddLine({x, top}, {x, bottom}, SectionColour, 1.5f);
        // Section names sit at the bottom of the ruler band, under the bar numbers.
        draw->AddText({x + 3, top + RulerHeight - ImGui::GetFontSize() - 1}, SectionColour, section.name.c_str());
    }
    // The music's level, largest over each pixel column.
    if (!state.levels.empty()) {
        const float mid = top + RulerHeight + LevelHeight / 2;
        for (float x = left_; x < right_; x += 1.0f) {
            // The level samples covering this pixel column: at 4 per beat, a column over beats
            // 2.0..2.1 covers samples 8..8.4, so only index 8 is read.
            const double from = BeatAt(x) * state.levelsPerBeat, to = BeatAt(x + 1) * state.levelsPerBeat;
            float level = 0.0f;
            for (long i = std::max(0L, static_cast<long>(from)); i <= static_cast<long>(to) &&
                                                                  i < static_cast<long>(state.levels.size());
                 ++i)
                level = std::max(level, state.levels[i]);
            // A level of 1 fills the level strip's full height, centred on mid.
            draw->AddLine({x, mid - level * LevelHeight / 2}, {x, mid + level * LevelHeight / 2},
                          IM_COL32(110, 170, 130, 200));
        }
    }
}

void Timeline::DrawLoop(ImDrawList* draw, const Frame& frame, const LoopSpan& loop) const {
    const float top = frame.top + RulerHeight;
    // Both ends set and in order fill the span; otherwise each end that is not negative is drawn
    // alone as a line.
    if (loop.in >= 0 && loop.out > loop.in) {
        draw->AddRectFilled({XOf(loop.in), top}, {XOf(loop.out), frame.bottom}, LoopColour);
    } else {
        for (double end : {loop.in, loop.out})
            if (end >= 0) draw->AddLine({XOf(end), top}, {XOf(end), frame.bottom}, LoopColour, 2.0f);
    }
}

void Timeline::DrawTracks(ImDrawList* draw, const TimelineState& state, const Frame& frame,
                          const EditSelection& selection, double dragDelta) const {
    for (size_t r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        // y1 leaves a 1 px gap between rows; odd rows get faint shading.
        const float y0 = frame.tracksTop + r * frame.rowHeight, y1 = y0 + frame.rowHeight - 1;
        draw->AddRectFilled({frame.originX, y0}, {right_, y1},
                            r % 2 ? IM_COL32(255, 255, 255, 6) : IM_COL32(0, 0, 0, 0));
        // The label and the value at the playhead, from the running graph.
        std::string value;
        // Up to four live values at the playhead, separated by spaces.
        for (int32_t k = 0; k < row.count && k < 4; ++k) {
            char number[24];
            std::snprintf(number, sizeof number, "%s%.4g", k ? " " : "", RunningOutput(row.node, row.first + k));
            value += number;
        }
        draw->AddText({frame.originX + 4, y0 + 1}, TextColour, row.label.c_str());
        // Rows at least two font heights tall show the values under the label; shorter rows show
        // them beside it.
        if (frame.rowHeight >= 2 * ImGui::GetFontSize()) {
            draw->AddText({frame.originX + 12, y0 + ImGui::GetFontSize()}, DimText, value.c_str());
        } else {
            draw->AddText({frame.originX + LabelWidth * 0.45f, y0 + 1}, DimText, value.c_str());
        }
        // Strips, keys and curves are clipped to this row inside the beat area.
        draw->PushClipRect({left_, y0}, {right_, y1 + 1}, true);
        // Segments of the tracks writing this row, each followed by its keys.
        for (const RowItem& item : RowItems(state.show, row, selection, dragDelta)) {
            if (!item.at.key()) {
                // Strips run along the bottom StripHeight pixels of the row, with a faint line at
                // the segment's start.
                draw->AddRectFilled({item.x0, y1 - StripHeight}, {item.x1, y1},
                                    item.picked ? IM_COL32(255, 255, 255, 120) : IM_COL32(120, 140, 170, 90));
                draw->AddLine({item.x0, y0}, {item.x0, y1}, IM_COL32(255, 255, 255, 40));
                continue;
            }
            // Keys are centred in the part of the row above the strip.
            const ImVec2 at{item.x0, (y0 + y1 - StripHeight) / 2};
            if (item.picked) draw->AddCircle(at, 8.0f, SelectedColour, 0, 2.0f);
            // The clamp keeps unexpected interpolation values inside the five key colours.
            DrawKeyMark(draw, at, item.interpolation, KeyColours[std::clamp(item.interpolation, 0, 4)]);
        }
        DrawCurves(draw, row, frame, y1);
        draw->PopClipRect();
    }
}

// Each component is scaled to its own minimum and maximum over the sampled columns. Points sit at
// column centres, matching SampleCurves, and rise from just above the strip. samples_ must already
// hold this node's columns from this frame's SampleCurves.
void Timeline::DrawCurves(ImDrawList* draw, const Row& row, const Frame& frame, float y1) const {
    // Each component scaled to the row.
    const std::vector<std::vector<float>>& columnsOf = samples_[row.node];
    for (int32_t k = 0; k < row.count && k < 4; ++k) {
        float low = 1e30f, high = -1e30f;
        for (const std::vector<float>& column : columnsOf) {
            low = std::min(low, column[row.first + k]);
            high = std::max(high, column[row.first + k]);
        }
        // A flat component gets span 1, so v is 0 and it is drawn along the bottom.
        const float span = high > low ? high - low : 1.0f;
        std::vector<ImVec2> points;
        for (size_t c = 0; c < columnsOf.size(); ++c) {
            const float v = (columnsOf[c][row.first + k] - low) / span;
            points.push_back({left_ + (c + 0.5f) * (right_ - left_) / columnsOf.size(),
                              y1 - StripHeight - 2 - v * (frame.rowHeight - StripHeight - 6)});
        }
        draw->AddPolyline(points.data(), static_cast<int>(points.size()), CurveColours[k], 0, 1.0f);
    }
}

void Timeline::DrawPlayhead(ImDrawList* draw, const TimelineState& state, const Frame& frame,
                            const Pointer& pointer) const {
    // While scrubbing, the line follows the pointer at once; the text below still shows the
    // state's playhead.
    const float playX = XOf(drag_ == Drag::Scrub ? pointer.beat : state.playhead);
    if (playX >= left_ && playX <= right_) draw->AddLine({playX, frame.top}, {playX, frame.bottom}, PlayheadColour, 2.0f);
    char where[48];
    std::snprintf(where, sizeof where, "beat %.2f", state.playhead);
    draw->AddText({frame.originX + 4, frame.top + 2}, TextColour, where);
}

EditSelection Timeline::HitAt(const TimelineState& state, const Frame& frame, const Pointer& pointer,
                              const EditSelection& selection, double dragDelta) const {
    // The last item drawn under the pointer: a key over its segment.
    EditSelection hit;
    // Returns an empty selection when the canvas is not hovered.
    if (!frame.hovered) return hit;
    for (size_t r = 0; r < rows_.size(); ++r) {
        const float y0 = frame.tracksTop + r * frame.rowHeight, y1 = y0 + frame.rowHeight - 1;
        if (pointer.y < y0 || pointer.y > y1) continue;
        for (const RowItem& item : RowItems(state.show, rows_[r], selection, dragDelta)) {
            // A key is hit within KeyReach pixels of its x; a strip by its half-open x range.
            const bool under = item.at.key() ? std::fabs(pointer.x - item.x0) <= KeyReach
                                             : pointer.x >= item.x0 && pointer.x < item.x1;
            if (under) hit = item.at;
        }
    }
    return hit;
}

// Uses the same RowItems and dragDelta as DrawTracks, so hits match what was drawn. hit must come
// from this frame's HitAt.
void Timeline::Press(const TimelineState& state, const Frame& frame, const Pointer& pointer, const EditSelection& hit,
                     EditSelection& selection) {
    // The ruler scrubs, the level strip sets the loop; keys and segments are picked.
    if (frame.hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && pointer.x >= left_) {
        pressBeat_ = pointer.beat;
        pressX_ = pointer.x;
        if (pointer.y < frame.top + RulerHeight) {
            drag_ = Drag::Scrub;
        } else if (pointer.y < frame.tracksTop) {
            drag_ = Drag::Loop;
        } else if (hit.segment()) {
            selection = hit;
            const project::Segment& segment = state.show.nodes[hit.at.node].segments[hit.at.segment];
            drag_ = hit.key() ? Drag::Key : Drag::Segment;
            // dragFrom_ holds the item's absolute beat at press: the segment start, plus the key's
            // time for a key.
            dragFrom_ = segment.start + (hit.key() ? segment.tracks[hit.at.track].keys[hit.at.key].time : 0.0f);
        }
    }
    // A middle press pans from anywhere in the panel, the label column included.
    if (frame.hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Middle)) {
        drag_ = Drag::Pan;
        pressX_ = pointer.x;
        dragFrom_ = viewFrom_;
    }
    if (frame.hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Right) && hit.segment()) {
        selection = hit;
        // popup_ keeps the menu's target, since selection may change before an item is chosen.
        popup_ = hit;
        ImGui::OpenPopup("segment");
    }
}

void Timeline::Follow(const TimelineState& state, const Frame& frame, const Pointer& pointer,
                      TimelineActions& actions) {
    if (drag_ == Drag::Scrub) actions.seekTo = ClickedAt(state, pointer);
    if (drag_ == Drag::Pan) {
        const double span = viewTo_ - viewFrom_;
        // Moves the view opposite to the drag: at 0.02 beats per pixel, dragging 100 px right
        // shows beats 2 earlier.
        viewFrom_ = dragFrom_ - (pointer.x - pressX_) * frame.perPixel;
        viewTo_ = viewFrom_ + span;
    }
}

void Timeline::Release(const TimelineState& state, const Pointer& pointer, const LoopSpan& loop,
                       const EditSelection& selection, double dragDelta, TimelineActions& actions) {
    // A loop drag with real extent sets the loop; a plain click, with equal ends, seeks instead.
    if (drag_ == Drag::Loop && loop.out > loop.in) {
        actions.setLoop = true;
        actions.loopIn = loop.in;
        actions.loopOut = loop.out;
    }
    if (drag_ == Drag::Loop && loop.out <= loop.in) actions.seekTo = ClickedAt(state, pointer);
    // Key and segment drags produce an edit only when the snapped delta is nonzero.
    if ((drag_ == Drag::Key || drag_ == Drag::Segment) && dragDelta != 0.0 && selection.segment())
        actions.edit = DragEdit(state, selection, dragDelta);
    // Every release ends the drag, whatever its kind.
    drag_ = Drag::None;
}

SourceEdit Timeline::DragEdit(const TimelineState& state, const EditSelection& selection, double dragDelta) const {
    SourceEdit edit{drag_ == Drag::Key ? SourceEdit::Kind::MoveKey : SourceEdit::Kind::MoveSegment};
    edit.at = selection.at;
    if (drag_ == Drag::Key) {
        const project::Segment& segment = state.show.nodes[edit.at.node].segments[edit.at.segment];
        // The key's new time relative to its segment: start 8, key at 1.5, delta 0.5 gives 2.0. A
        // segment move sends only the delta.
        edit.time = static_cast<float>(dragFrom_ + dragDelta) - segment.start;
    } else {
        edit.time = static_cast<float>(dragDelta);
    }
    return edit;
}

void Timeline::SegmentMenu(TimelineActions& actions) const {
    if (!ImGui::BeginPopup("segment")) return;
    ImGui::TextUnformatted("interpolation");
    // The chosen interpolation's index is sent as edit.number, aimed at popup_ rather than the
    // current selection.
    for (int32_t i = 0; i < project::InterpolationCount; ++i)
        if (ImGui::MenuItem(project::InterpolationNames[i])) {
            SourceEdit edit{SourceEdit::Kind::SetInterpolation};
            edit.at = popup_.at;
            edit.number = static_cast<float>(i);
            actions.edit = edit;
        }
    ImGui::EndPopup();
}

void Timeline::Draw(const TimelineState& state, float width, float height, EditSelection& selection,
                    TimelineActions& actions) {
    // Rows are rebuilt only when the show's revision changes.
    if (rowsRevision_ != state.revision) {
        FindRows(state.show);
        rowsRevision_ = state.revision;
    }
    // Where everything goes and where the pointer is, as the view stood at
    // the start of the frame.
    const Frame frame = LayOut(state, width, height);
    const Pointer pointer = ReadPointer();
    MoveView(state, frame, pointer);
    // One sample every 2 pixels of the beat area, with at least 1 column.
    SampleCurves(state, std::max(1, static_cast<int>((right_ - left_) / 2.0f)));

    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The ruler and loop are clipped to the beat area; each track row sets its own clip.
    draw->PushClipRect({left_, frame.top}, {right_, frame.bottom}, true);
    DrawRuler(draw, state, frame);
    const LoopSpan loop = LoopShown(state, pointer);
    DrawLoop(draw, frame, loop);
    draw->PopClipRect();
    // Computed once before drawing, so the drawn items, hits and the release edit all use the same
    // delta.
    const double dragDelta = DragDelta(pointer);
    DrawTracks(draw, state, frame, selection, dragDelta);
    const EditSelection hit = HitAt(state, frame, pointer, selection, dragDelta);
    DrawPlayhead(draw, state, frame, pointer);

    // Press runs after HitAt and drawing, so clicks act on the positions shown this frame.
    Press(state, frame, pointer, hit, selection);
    Follow(state, frame, pointer, actions);
    if (pointer.released) Release(state, pointer, loop, selection, dragDelta, actions);
    SegmentMenu(actions);
    ImGui::End();
}
