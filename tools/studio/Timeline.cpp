#include "tools/studio/Timeline.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graph/Graph.h"
#include "tools/studio/ImGuiLayer.h"
#include "tools/studio/CurveSample.h"

namespace {

constexpr float LabelWidth = 230.0f;
constexpr float RulerHeight = 36.0f;  // bar numbers, then section names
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
const ImU32 CurveColours[] = {IM_COL32(240, 120, 110, 220), IM_COL32(120, 220, 120, 220), IM_COL32(120, 160, 250, 220),
                              IM_COL32(230, 200, 90, 220)};
const ImU32 SelectedColour = IM_COL32(255, 255, 255, 255);
// Key marks by interpolation: Step, Linear, CatmullRom, CosineBlend, Hermite.
const ImU32 KeyColours[] = {IM_COL32(250, 170, 60, 255), IM_COL32(120, 200, 255, 255), IM_COL32(190, 140, 255, 255),
                            IM_COL32(140, 230, 200, 255), IM_COL32(255, 130, 200, 255)};

std::string BaseName(const std::string& output) {
    const size_t plus = output.rfind('+');
    return plus == std::string::npos ? output : output.substr(0, plus);
}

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
        default: draw->AddCircleFilled(at, r, colour); break;  // the smooth ones: a dot
    }
}

float RunningOutput(int32_t node, int32_t output) {
    if (!TheGraph || node >= TheGraph->nodes.count || !TheGraph->nodes[node]) return 0.0f;
    const Node& running = *TheGraph->nodes[node];
    return output < running.outputCount ? WordToFloat(running.outputs[output].value) : 0.0f;
}

}  // namespace

double SnapBeat(double beat, bool free) { return free ? beat : std::round(beat / SnapBeats) * SnapBeats; }

double Timeline::BeatAt(float x) const { return viewFrom_ + (x - left_) / (right_ - left_) * (viewTo_ - viewFrom_); }
float Timeline::XOf(double beat) const {
    return left_ + static_cast<float>((beat - viewFrom_) / (viewTo_ - viewFrom_)) * (right_ - left_);
}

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
    if (samplesRevision_ == state.revision && sampledFrom_ == viewFrom_ && sampledTo_ == viewTo_ &&
        sampledColumns_ == columns)
        return;
    samplesRevision_ = state.revision;
    sampledFrom_ = viewFrom_;
    sampledTo_ = viewTo_;
    sampledColumns_ = columns;
    samples_.assign(state.show.nodes.size(), {});
    for (size_t n = 0; n < state.show.nodes.size(); ++n) {
        const project::Node& node = state.show.nodes[n];
        if (node.type != project::CurveNodeType) continue;
        std::vector<float> held;
        for (int c = 0; c < columns; ++c) {
            const double beat = viewFrom_ + (c + 0.5) / columns * (viewTo_ - viewFrom_);
            held = SampleCurveOutputs(node, static_cast<float>(beat), held);
            samples_[n].push_back(held);
        }
    }
}

void Timeline::Draw(const TimelineState& state, float width, float height, EditSelection& selection,
                    TimelineActions& actions) {
    if (rowsRevision_ != state.revision) {
        FindRows(state.show);
        rowsRevision_ = state.revision;
    }
    if (viewTo_ <= viewFrom_) viewFrom_ = 0.0, viewTo_ = std::max(state.length, 1.0);
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({0.0f, io.DisplaySize.y - height});
    ImGui::SetNextWindowSize({width, height});
    ImGui::Begin("Timeline", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::GetContentRegionAvail();
    ImGui::InvisibleButton("canvas", {std::max(size.x, 10.0f), std::max(size.y, 10.0f)},
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    left_ = origin.x + LabelWidth;
    right_ = std::max(origin.x + size.x, left_ + 10.0f);
    const float top = origin.y, bottom = origin.y + size.y;
    const float tracksTop = top + RulerHeight + LevelHeight;
    const float rowHeight = rows_.empty() ? 0.0f : std::max(12.0f, (bottom - tracksTop) / rows_.size());
    const double perPixel = (viewTo_ - viewFrom_) / (right_ - left_);
    // A press or a release is taken where it happened, which may be some way
    // from where the mouse is when this (slow) frame notices it.
    const PointerMarks& marks = LastPointerMarks();
    const bool pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    const bool released = drag_ != Drag::None && !ImGui::IsMouseDown(ImGuiMouseButton_Left) &&
                          !ImGui::IsMouseDown(ImGuiMouseButton_Middle);
    const ImVec2 mouse = pressed    ? ImVec2{marks.pressX, marks.pressY}
                         : released ? ImVec2{marks.releaseX, marks.releaseY}
                                    : io.MousePos;
    const double mouseBeat = BeatAt(mouse.x);

    // Wheel: zoom about the beat under the mouse.
    if (hovered && io.MouseWheel != 0.0f) {
        const double factor = io.MouseWheel > 0 ? 0.8 : 1.25;
        const double span = std::clamp((viewTo_ - viewFrom_) * factor, 2.0, std::max(state.length, 2.0) * 1.1);
        const double at = std::clamp(mouseBeat, viewFrom_, viewTo_);
        const double ratio = (at - viewFrom_) / (viewTo_ - viewFrom_);
        viewFrom_ = at - ratio * span;
        viewTo_ = viewFrom_ + span;
    }
    // While playing, the view follows the playhead.
    if (state.playing && drag_ == Drag::None && (state.playhead < viewFrom_ || state.playhead > viewTo_)) {
        const double span = viewTo_ - viewFrom_;
        viewFrom_ = std::max(0.0, state.playhead - 0.1 * span);
        viewTo_ = viewFrom_ + span;
    }
    const int columns = std::max(1, static_cast<int>((right_ - left_) / 2.0f));
    SampleCurves(state, columns);

    draw->PushClipRect({left_, top}, {right_, bottom}, true);
    // The grid: bars always, beats when they are far enough apart.
    const double pixelsPerBeat = 1.0 / perPixel;
    const int barStep = pixelsPerBeat * 4 >= 40 ? 1 : pixelsPerBeat * 4 >= 12 ? 4 : 8;
    for (int beat = std::max(0, static_cast<int>(viewFrom_)); beat <= viewTo_; ++beat) {
        const float x = XOf(beat);
        if (beat % 4 == 0) {
            draw->AddLine({x, top}, {x, bottom}, BarColour);
            if ((beat / 4) % barStep == 0) {
                char label[16];
                std::snprintf(label, sizeof label, "%d", beat / 4 + 1);
                draw->AddText({x + 2, top + 2}, DimText, label);
            }
        } else if (pixelsPerBeat >= 6) {
            draw->AddLine({x, top + RulerHeight}, {x, bottom}, GridColour);
        }
    }
    for (const ShowSection& section : state.sections) {
        const float x = XOf(section.start);
        draw->AddLine({x, top}, {x, bottom}, SectionColour, 1.5f);
        draw->AddText({x + 3, top + RulerHeight - ImGui::GetFontSize() - 1}, SectionColour, section.name.c_str());
    }
    // The music's level, largest over each pixel column.
    if (!state.levels.empty()) {
        const float mid = top + RulerHeight + LevelHeight / 2;
        for (float x = left_; x < right_; x += 1.0f) {
            const double from = BeatAt(x) * state.levelsPerBeat, to = BeatAt(x + 1) * state.levelsPerBeat;
            float level = 0.0f;
            for (long i = std::max(0L, static_cast<long>(from)); i <= static_cast<long>(to) &&
                                                                  i < static_cast<long>(state.levels.size());
                 ++i)
                level = std::max(level, state.levels[i]);
            draw->AddLine({x, mid - level * LevelHeight / 2}, {x, mid + level * LevelHeight / 2},
                          IM_COL32(110, 170, 130, 200));
        }
    }
    // The loop.
    double loopIn = state.loopIn, loopOut = state.loopOut;
    if (drag_ == Drag::Loop) {
        loopIn = std::min(SnapBeat(pressBeat_, io.KeyShift), SnapBeat(mouseBeat, io.KeyShift));
        loopOut = std::max(SnapBeat(pressBeat_, io.KeyShift), SnapBeat(mouseBeat, io.KeyShift));
    }
    if (loopIn >= 0 && loopOut > loopIn) {
        draw->AddRectFilled({XOf(loopIn), top + RulerHeight}, {XOf(loopOut), bottom}, LoopColour);
    } else {
        for (double end : {loopIn, loopOut})
            if (end >= 0) draw->AddLine({XOf(end), top + RulerHeight}, {XOf(end), bottom}, LoopColour, 2.0f);
    }
    draw->PopClipRect();

    // Tracks.
    const double dragDelta = SnapBeat(dragFrom_ + (mouseBeat - pressBeat_), io.KeyShift) - dragFrom_;
    bool pressedOnItem = false;
    EditSelection hit;
    for (size_t r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        const project::Node& node = state.show.nodes[row.node];
        const float y0 = tracksTop + r * rowHeight, y1 = y0 + rowHeight - 1;
        draw->AddRectFilled({origin.x, y0}, {right_, y1}, r % 2 ? IM_COL32(255, 255, 255, 6) : IM_COL32(0, 0, 0, 0));
        // The label and the value at the playhead, from the running graph.
        std::string value;
        for (int32_t k = 0; k < row.count && k < 4; ++k) {
            char number[24];
            std::snprintf(number, sizeof number, "%s%.4g", k ? " " : "", RunningOutput(row.node, row.first + k));
            value += number;
        }
        draw->AddText({origin.x + 4, y0 + 1}, TextColour, row.label.c_str());
        if (rowHeight >= 2 * ImGui::GetFontSize()) {
            draw->AddText({origin.x + 12, y0 + ImGui::GetFontSize()}, DimText, value.c_str());
        } else {
            draw->AddText({origin.x + LabelWidth * 0.45f, y0 + 1}, DimText, value.c_str());
        }
        draw->PushClipRect({left_, y0}, {right_, y1 + 1}, true);
        // Segments of the tracks writing this row.
        for (size_t s = 0; s < node.segments.size(); ++s) {
            const project::Segment& segment = node.segments[s];
            for (size_t t = 0; t < segment.tracks.size(); ++t) {
                const project::Track& track = segment.tracks[t];
                if (!Covers(track, row.first, row.count)) continue;
                const bool segmentPicked = selection.at.node == row.node && selection.at.segment == static_cast<int32_t>(s);
                const double shift = drag_ == Drag::Segment && segmentPicked ? dragDelta : 0.0;
                const float x0 = XOf(segment.start + shift), x1 = XOf(segment.start + segment.duration + shift);
                draw->AddRectFilled({x0, y1 - StripHeight}, {x1, y1},
                                    segmentPicked ? IM_COL32(255, 255, 255, 120) : IM_COL32(120, 140, 170, 90));
                draw->AddLine({x0, y0}, {x0, y1}, IM_COL32(255, 255, 255, 40));
                if (hovered && mouse.y >= y0 && mouse.y <= y1 && mouse.x >= x0 && mouse.x < x1)
                    hit.at = {row.node, static_cast<int32_t>(s), static_cast<int32_t>(t), -1};
                for (size_t k = 0; k < track.keys.size(); ++k) {
                    const bool keyPicked = segmentPicked && selection.at.track == static_cast<int32_t>(t) &&
                                           selection.at.key == static_cast<int32_t>(k);
                    const double keyShift = drag_ == Drag::Key && keyPicked ? dragDelta : shift;
                    const float x = XOf(segment.start + track.keys[k].time + keyShift);
                    const ImVec2 at{x, (y0 + y1 - StripHeight) / 2};
                    if (hovered && std::fabs(mouse.x - x) <= KeyReach && mouse.y >= y0 && mouse.y <= y1)
                        hit.at = {row.node, static_cast<int32_t>(s), static_cast<int32_t>(t), static_cast<int32_t>(k)};
                    if (keyPicked) draw->AddCircle(at, 8.0f, SelectedColour, 0, 2.0f);
                    DrawKeyMark(draw, at, segment.interpolation, KeyColours[std::clamp(segment.interpolation, 0, 4)]);
                }
            }
        }
        // The curves, each component scaled to the row.
        const std::vector<std::vector<float>>& columnsOf = samples_[row.node];
        for (int32_t k = 0; k < row.count && k < 4; ++k) {
            float low = 1e30f, high = -1e30f;
            for (const std::vector<float>& column : columnsOf) {
                low = std::min(low, column[row.first + k]);
                high = std::max(high, column[row.first + k]);
            }
            const float span = high > low ? high - low : 1.0f;
            std::vector<ImVec2> points;
            for (size_t c = 0; c < columnsOf.size(); ++c) {
                const float v = (columnsOf[c][row.first + k] - low) / span;
                points.push_back({left_ + (c + 0.5f) * (right_ - left_) / columnsOf.size(),
                                  y1 - StripHeight - 2 - v * (rowHeight - StripHeight - 6)});
            }
            draw->AddPolyline(points.data(), static_cast<int>(points.size()), CurveColours[k], 0, 1.0f);
        }
        draw->PopClipRect();
    }
    // The playhead.
    const float playX = XOf(drag_ == Drag::Scrub ? mouseBeat : state.playhead);
    if (playX >= left_ && playX <= right_) draw->AddLine({playX, top}, {playX, bottom}, PlayheadColour, 2.0f);
    char where[48];
    std::snprintf(where, sizeof where, "beat %.2f", state.playhead);
    draw->AddText({origin.x + 4, top + 2}, TextColour, where);

    // Presses: ruler scrubs, level strip sets the loop, keys and segments are picked.
    if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && mouse.x >= left_) {
        pressBeat_ = mouseBeat;
        pressX_ = mouse.x;
        if (mouse.y < top + RulerHeight) {
            drag_ = Drag::Scrub;
        } else if (mouse.y < tracksTop) {
            drag_ = Drag::Loop;
        } else if (hit.segment()) {
            pressedOnItem = true;
            selection = hit;
            const project::Segment& segment = state.show.nodes[hit.at.node].segments[hit.at.segment];
            drag_ = hit.key() ? Drag::Key : Drag::Segment;
            dragFrom_ = segment.start + (hit.key() ? segment.tracks[hit.at.track].keys[hit.at.key].time : 0.0f);
        }
    }
    if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Middle)) {
        drag_ = Drag::Pan;
        pressX_ = mouse.x;
        dragFrom_ = viewFrom_;
    }
    if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Right) && hit.segment()) {
        selection = hit;
        popup_ = hit;
        ImGui::OpenPopup("segment");
    }
    (void)pressedOnItem;
    if (drag_ == Drag::Scrub) actions.seekTo = std::clamp(mouseBeat, 0.0, state.length);
    if (drag_ == Drag::Pan) {
        const double span = viewTo_ - viewFrom_;
        viewFrom_ = dragFrom_ - (mouse.x - pressX_) * perPixel;
        viewTo_ = viewFrom_ + span;
    }
    if (released) {
        if (drag_ == Drag::Loop && loopOut > loopIn) {
            actions.setLoop = true;
            actions.loopIn = loopIn;
            actions.loopOut = loopOut;
        }
        if (drag_ == Drag::Loop && loopOut <= loopIn) actions.seekTo = std::clamp(mouseBeat, 0.0, state.length);
        if ((drag_ == Drag::Key || drag_ == Drag::Segment) && dragDelta != 0.0 && selection.segment()) {
            SourceEdit edit{drag_ == Drag::Key ? SourceEdit::Kind::MoveKey : SourceEdit::Kind::MoveSegment};
            edit.at = selection.at;
            if (drag_ == Drag::Key) {
                const project::Segment& segment = state.show.nodes[edit.at.node].segments[edit.at.segment];
                edit.time = static_cast<float>(dragFrom_ + dragDelta) - segment.start;
            } else {
                edit.time = static_cast<float>(dragDelta);
            }
            actions.edit = edit;
        }
        drag_ = Drag::None;
    }

    if (ImGui::BeginPopup("segment")) {
        static const char* const names[] = {"Step", "Linear", "CatmullRom", "CosineBlend", "Hermite"};
        ImGui::TextUnformatted("interpolation");
        for (int i = 0; i < 5; ++i)
            if (ImGui::MenuItem(names[i])) {
                SourceEdit edit{SourceEdit::Kind::SetInterpolation};
                edit.at = popup_.at;
                edit.number = static_cast<float>(i);
                actions.edit = edit;
            }
        ImGui::EndPopup();
    }
    ImGui::End();
}
