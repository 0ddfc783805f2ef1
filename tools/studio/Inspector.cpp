/*
 * Draws the inspector window and turns its widgets into a SourceEdit for the caller to apply to
 * the file, a later widget's edit replacing an earlier one in the same frame. DrawSelection shows
 * the picked segment and key from the project and offers interpolation, insert, delete, time and
 * value edits. DrawNode lists nodes matching a name filter and shows the picked node's inputs and
 * outputs as the running graph holds them, writing slider moves straight into the running node.
 * The project supplies names, kinds and sources; the running graph, indexed by the same node
 * number, supplies live values.
 */
#include "tools/studio/Inspector.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "tools/studio/CurveSample.h"
#include "tools/studio/Nudge.h"

namespace {

// Null when there is no graph, the index is out of range or the slot is empty.
Node* Running(int32_t node) {
    return TheGraph && node >= 0 && node < TheGraph->nodes.count ? TheGraph->nodes[node] : nullptr;
}

// Floats to five significant digits (3.14159 shows as 3.1416); other kinds as a signed integer
// word.
std::string Shown(int32_t kind, SlotWord word) {
    char text[32];
    if (kind == project::KindFloat) std::snprintf(text, sizeof text, "%.5g", WordToFloat(word));
    else std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(word));
    return text;
}

}  // namespace

std::optional<SourceEdit> InsertKeyAtPlayhead(const project::Project& show, const EditSelection& selection,
                                              float playheadBeat) {
    // The selection's node, segment and track indices are used unchecked, so they must be in range
    // for `show`.
    if (!selection.segment() || selection.at.track < 0) return std::nullopt;
    const project::Node& node = show.nodes[selection.at.node];
    const project::Segment& segment = node.segments[selection.at.segment];
    const project::Track& track = segment.tracks[selection.at.track];
    // All curve outputs at the playhead; the track's components start at its output offset, so
    // output 3 with 3 components takes values 3, 4 and 5.
    const std::vector<float> now = SampleCurveOutputs(node, playheadBeat, {});
    SourceEdit edit{SourceEdit::Kind::InsertKey};
    edit.at = selection.at;
    // The edit names no existing key.
    edit.at.key = -1;
    // Key times are relative to the segment: playhead beat 18 in a segment starting at 16 gives
    // time 2.
    edit.time = playheadBeat - segment.start;
    for (int32_t j = 0; j < track.components; ++j) edit.values.push_back(now[track.output + j]);
    return edit;
}

void Inspector::DrawSelection(const project::Project& show, float playheadBeat, EditSelection& selection,
                              std::optional<SourceEdit>& edit) {
    // A node index past the project shows the hint; a segment index past the node's segments
    // clears the selection.
    if (!selection.segment() || selection.at.node >= static_cast<int32_t>(show.nodes.size())) {
        ImGui::TextDisabled("Pick a key or a segment in the timeline.");
        return;
    }
    const project::Node& node = show.nodes[selection.at.node];
    if (selection.at.segment >= static_cast<int32_t>(node.segments.size())) {
        selection = {};
        return;
    }
    const project::Segment& segment = node.segments[selection.at.segment];
    ImGui::Text("%s segment %d: beats %g to %g", node.name.c_str(), selection.at.segment, segment.start,
                segment.start + segment.duration);
    int interpolation = segment.interpolation;
    // Combo also returns true when the same entry is picked again, so only a different
    // interpolation makes an edit.
    if (ImGui::Combo("interpolation", &interpolation, project::InterpolationNames, project::InterpolationCount) && interpolation != segment.interpolation) {
        edit = SourceEdit{SourceEdit::Kind::SetInterpolation};
        edit->at = selection.at;
        edit->number = static_cast<float>(interpolation);
    }
    if (ImGui::Button("Insert key at playhead (N)")) edit = InsertKeyAtPlayhead(show, selection, playheadBeat);
    // The key part needs a picked key whose track and key indices still exist in the segment.
    if (!selection.key() || selection.at.track >= static_cast<int32_t>(segment.tracks.size()) ||
        selection.at.key >= static_cast<int32_t>(segment.tracks[selection.at.track].keys.size()))
        return;
    const project::Key& key = segment.tracks[selection.at.track].keys[selection.at.key];
    ImGui::SameLine();
    if (ImGui::Button("Delete key (Del)")) {
        edit = SourceEdit{SourceEdit::Kind::DeleteKey};
        edit->at = selection.at;
    }
    // The fields show the file's numbers except while one is being typed in.
    if (!ImGui::IsAnyItemActive()) {
        keyTime_ = key.time;
        keyValues_ = key.values;
    }
    ImGui::PushItemWidth(120);
    ImGui::InputFloat("key time (segment beats)", &keyTime_, 0.25f, 1.0f, "%g");
    // Fires when typing ends in the field, or when its step buttons change it without the field
    // becoming active.
    if (ImGui::IsItemDeactivatedAfterEdit() || (ImGui::IsItemEdited() && !ImGui::IsItemActive())) {
        edit = SourceEdit{SourceEdit::Kind::MoveKey};
        edit->at = selection.at;
        edit->time = keyTime_;
    }
    for (size_t v = 0; v < keyValues_.size(); ++v) {
        ImGui::PushID(static_cast<int>(v));
        // Drag speed is a fifth of the nudge step: for 2.5 the step is 0.1, so 0.02 per pixel; any
        // finished drag sends all of the key's values.
        ImGui::DragFloat("", &keyValues_[v], NudgeStep(keyValues_[v]) * 0.2f, 0.0f, 0.0f, "%g");
        if (ImGui::IsItemDeactivatedAfterEdit()) {
            edit = SourceEdit{SourceEdit::Kind::SetKeyValues};
            edit->at = selection.at;
            edit->values = keyValues_;
        }
        ImGui::PopID();
        // Three values to a row: six values lay out as two rows of three.
        if (v % 3 != 2 && v + 1 < keyValues_.size()) ImGui::SameLine();
    }
    ImGui::PopItemWidth();
}

bool Inspector::DrawNode(const project::Project& show, std::optional<SourceEdit>& edit) {
    bool moved = false;
    // An index left stale by a shrunken project is dropped.
    if (node_ >= static_cast<int32_t>(show.nodes.size())) node_ = -1;
    const char* current = node_ >= 0 ? show.nodes[node_].name.c_str() : "(pick a node)";
    ImGui::SetNextItemWidth(-1);
    ImGui::InputTextWithHint("##filter", "type to find a node", filter_, sizeof filter_);
    // A list in the panel rather than a pop-up: a click lands on it even
    // when the frame that notices the click is slow.
    if (ImGui::BeginListBox("##nodes", {-1, ImGui::GetTextLineHeightWithSpacing() * 4.5f})) {
        for (size_t n = 0; n < show.nodes.size(); ++n) {
            // Substring match, so an empty filter lists every node.
            if (show.nodes[n].name.find(filter_) == std::string::npos) continue;
            if (ImGui::Selectable(show.nodes[n].name.c_str(), static_cast<int32_t>(n) == node_))
                node_ = static_cast<int32_t>(n);
        }
        ImGui::EndListBox();
    }
    ImGui::TextUnformatted(current);
    Node* running = Running(node_);
    // Without a running node nothing beyond the name is shown or editable.
    if (node_ < 0 || !running) return false;
    const project::Node& node = show.nodes[node_];
    ImGui::TextDisabled("%s", project::NodeClassNames[node.type]);
    if (!ImGui::BeginTable("inputs", 2, ImGuiTableFlags_RowBg)) return false;
    ImGui::TableSetupColumn("slot", ImGuiTableColumnFlags_WidthFixed, ImGui::GetFontSize() * 11.0f);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
    for (size_t k = 0; k < node.inputs.size() && static_cast<int32_t>(k) < running->inputCount; ++k) {
        const project::Input& input = node.inputs[k];
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(input.name.c_str());
        ImGui::TableNextColumn();
        ImGui::PushID(static_cast<int>(k));
        // A slider only when the project calls the input a constant float and the running node
        // still reads a constant there.
        const bool constantFloat = input.source == project::ConstantSource && input.kind == project::KindFloat &&
                                   running->inputs[k].source == ConstantSource;
        if (constantFloat) {
            float value = WordToFloat(running->inputs[k].value);
            ImGui::SetNextItemWidth(110);
            // Each drag change is written to the running node at once and `moved` asks for a
            // redraw.
            if (ImGui::DragFloat("##value", &value, NudgeStep(value), 0.0f, 0.0f, "%.5g")) {
                // The picture follows at once; the file when the slider is let go.
                running->inputs[k].value = FloatToWord(value);
                moved = true;
            }
            // Read before the buttons are drawn, since it asks about the last item drawn.
            const bool released = ImGui::IsItemDeactivatedAfterEdit();
            float nudged = value;
            ImGui::SameLine();
            if (ImGui::SmallButton("-")) nudged = Nudged(value, -1);
            ImGui::SameLine();
            if (ImGui::SmallButton("+")) nudged = Nudged(value, +1);
            // `nudged` differs from `value` only after a button click; 2.5 with "+" gives 2.6,
            // which goes to the running node and into a SetConstant edit.
            if (released || nudged != value) {
                running->inputs[k].value = FloatToWord(nudged);
                edit = SourceEdit{SourceEdit::Kind::SetConstant};
                edit->at.node = node_;
                edit->input = static_cast<int32_t>(k);
                edit->number = nudged;
                moved = true;
            }
        } else if (input.kind == project::KindFloat || input.kind == project::KindInt) {
            // Connected or non-slider numeric inputs show their evaluated value, followed by the
            // source node's name.
            std::string from = input.source >= 0 ? "  <- " + show.nodes[input.source].name : "";
            ImGui::Text("%s%s", Shown(input.kind, FetchInput(*running, static_cast<int32_t>(k))).c_str(), from.c_str());
        } else {
            ImGui::TextDisabled("%s", project::KindName(input.kind));
        }
        ImGui::PopID();
    }
    for (size_t k = 0; k < node.outputs.size() && static_cast<int32_t>(k) < running->outputCount; ++k) {
        const project::Output& output = node.outputs[k];
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::Text("out %s", output.name.c_str());
        ImGui::TableNextColumn();
        // Non-numeric outputs show their kind and the raw word as unsigned.
        if (output.kind == project::KindFloat || output.kind == project::KindInt)
            ImGui::TextUnformatted(Shown(output.kind, running->outputs[k].value).c_str());
        else
            ImGui::TextDisabled("%s %u", project::KindName(output.kind), running->outputs[k].value);
    }
    ImGui::EndTable();
    return moved;
}

bool Inspector::Draw(const project::Project& show, float playheadBeat, float x, float y, float width, float height,
                     EditSelection& selection, std::optional<SourceEdit>& edit) {
    // Position and size apply only when the window appears, so later moves by the user stay.
    ImGui::SetNextWindowPos({x, y}, ImGuiCond_Appearing);
    ImGui::SetNextWindowSize({width, height}, ImGuiCond_Appearing);
    bool moved = false;
    if (ImGui::Begin("Inspector")) {
        if (ImGui::CollapsingHeader("Key and segment", ImGuiTreeNodeFlags_DefaultOpen))
            DrawSelection(show, playheadBeat, selection, edit);
        // Only the node section reports a redraw; selection edits go out through `edit` alone.
        if (ImGui::CollapsingHeader("Node", ImGuiTreeNodeFlags_DefaultOpen)) moved = DrawNode(show, edit);
    }
    ImGui::End();
    return moved;
}
