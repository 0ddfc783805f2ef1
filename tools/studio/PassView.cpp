/*
 * Draws a collapsible ImGui panel that lists every texture output of the show by node and output
 * name, and shows the picked one as the running graph holds it. The pick is kept as a node and an
 * output index into the show, and is cleared when the show no longer has them. The image comes
 * from the graph node with the same index, whose output value is used as a GL texture name.
 */
#include "tools/studio/PassView.h"

#include <imgui.h>

#include <cstdint>
#include <string>

#include "render/GlEntryTable.h"
#include "graph/Graph.h"

namespace {

// The output kind value that marks a texture; only outputs of this kind are listed.
constexpr int32_t KindTexture = 2;

std::string Name(const project::Project& show, int32_t node, int32_t output) {
    return show.nodes[node].name + "." + show.nodes[node].outputs[output].name;
}

}  // namespace

void PassView::Draw(const project::Project& show, float x, float y, float width, float height) {
    ImGui::SetNextWindowPos({x, y}, ImGuiCond_Appearing);
    ImGui::SetNextWindowSize({width, height}, ImGuiCond_Appearing);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_Appearing);
    // ImGui needs End even when Begin reports the window collapsed or hidden, so the early return
    // goes through End.
    if (!ImGui::Begin("Pass output")) return ImGui::End();
    // Clears a pick that the current show no longer has, for example after a reload with fewer
    // nodes or outputs.
    if (node_ >= static_cast<int32_t>(show.nodes.size()) ||
        (node_ >= 0 && output_ >= static_cast<int32_t>(show.nodes[node_].outputs.size())))
        node_ = output_ = -1;
    // A list in the panel rather than a pop-up, as in the inspector.
    if (ImGui::BeginListBox("##outputs", {-1, ImGui::GetTextLineHeightWithSpacing() * 4.5f})) {
        for (size_t n = 0; n < show.nodes.size(); ++n)
            for (size_t k = 0; k < show.nodes[n].outputs.size(); ++k) {
                if (show.nodes[n].outputs[k].kind != KindTexture) continue;
                const bool picked = node_ == static_cast<int32_t>(n) && output_ == static_cast<int32_t>(k);
                if (ImGui::Selectable(Name(show, n, k).c_str(), picked)) {
                    node_ = static_cast<int32_t>(n);
                    output_ = static_cast<int32_t>(k);
                }
            }
        ImGui::EndListBox();
    }
    // The graph may be absent or shorter than the show; in that case, or with an output value of
    // zero, no image is drawn.
    const Node* node = TheGraph && node_ >= 0 && node_ < TheGraph->nodes.count ? TheGraph->nodes[node_] : nullptr;
    if (node && output_ < node->outputCount && node->outputs[output_].value != 0) {
        const ImVec2 room = ImGui::GetContentRegionAvail();
        // The largest 4:3 area that fits the space left: with 400 by 200 free, w = min(400, 266.7)
        // = 266.7, and the image is 266.7 by 200.
        const float w = std::min(room.x, room.y * 4.0f / 3.0f);
        // Alpha often holds other data (the G-buffer keeps distance there):
        // the colour is shown as it is, not blended.
        ImDrawList* draw = ImGui::GetWindowDrawList();
        // The callback runs in the renderer when the draw list is submitted and turns blending off
        // only for the image; the reset callback after it restores the backend's state for what
        // follows.
        draw->AddCallback([](const ImDrawList*, const ImDrawCmd*) { glDisable(GL_BLEND); }, nullptr);
        // Textures are stored bottom row first.
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(node->outputs[output_].value)),
                     {w, w * 3.0f / 4.0f}, {0, 1}, {1, 0});
        draw->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    }
    ImGui::End();
}
