/*
 * Turns the studio's state into coloured text lines and draws them as ImGui overlay windows.
 * StatusLines, SwitchLines, PassLines and KeyLines each build a vector of TextLine from the
 * transport, the running graph, the pass timer or the key help text, and touch no ImGui state.
 * DrawOverlay takes those vectors and puts each non-empty group in its own undecorated,
 * self-sizing window, so it has to run inside an ImGui frame.
 */
#include "tools/studio/OverlayLines.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "graph/Graph.h"
#include "graph/SwitchGroups.h"
#include <imgui.h>

#include "tools/studio/ShowSections.h"
#include "tools/studio/StudioOptions.h"

namespace {

// Writes one number through a printf format that holds a single double conversion; text longer
// than 63 characters is cut off by snprintf.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Converts a transport position in samples to beats by the SamplesPerBeat constant.
double Beats(int64_t samples) { return static_cast<double>(samples) / SamplesPerBeat; }

// The node classes the pass table lists; a node of any other class is left out even when it was
// timed.
bool IsPassClass(const std::string& name) {
    return name == "ClearNode" || name == "DrawNode" || name == "PassNode" || name == "FeedbackPassNode" ||
           name == "BlurPyramidNode" || name == "MeshDrawNode";
}

}  // namespace

std::vector<TextLine> StatusLines(const Transport& transport, const std::vector<ShowSection>& sections, double scale,
                                  double frameMilliseconds, bool audible) {
    const double beat = Beats(transport.position());
    const ShowSection* section = nullptr;
    // With sections in start order, as ReadShowSections returns them, the last one starting at or
    // before the beat is the current one; before the first section none is named.
    for (const ShowSection& s : sections)
        if (beat >= s.start) section = &s;
    // Bar and beat-in-bar count four beats a bar: beat 9.5 gives wholeBeat 9, bar 9 / 4 + 1 = 3
    // and beat 9 % 4 + 1 = 2, shown as bar 3.2.
    const int wholeBeat = static_cast<int>(std::floor(beat));
    std::string where = Format("beat %7.2f", beat) + Format("   bar %3.0f", wholeBeat / 4 + 1.0) +
                        Format(".%.0f", wholeBeat % 4 + 1.0);
    if (section) where += "   " + section->name + Format(" (%.0f)", section->start);
    std::string state = std::string(transport.playing() ? "playing" : "paused ") + Format("   scale %.3g", scale) +
                        Format("   frame %.0f ms", frameMilliseconds);
    const Loop& loop = transport.loop();
    // A loop point below zero is unset; the loop is shown once either end is set, with ? for the
    // missing one, and marked off when the loop is not active.
    if (loop.in >= 0 || loop.out >= 0) {
        state += loop.in >= 0 ? Format("   loop %.2f", Beats(loop.in)) : "   loop ?";
        state += loop.out >= 0 ? Format(":%.2f", Beats(loop.out)) : ":?";
        if (!loop.active()) state += " (off)";
    }
    if (!audible) state += "   (silent)";
    return {{where}, {state}};
}

std::vector<TextLine> SwitchLines(const project::Project& source) {
    std::vector<TextLine> lines;
    // Indexes source.nodes with the graph's own node index, so both must list the nodes in the
    // same order.
    for (int32_t i = 0; i < TheGraph->nodes.count; ++i) {
        Node* node = TheGraph->nodes[i];
        if (!node || !node->isSwitch()) continue;
        const SwitchGroups groups = ReadSwitchGroups(*node);
        // The first two inputs are skipped and each group takes groups.size inputs, so with size 2
        // and group 1 selected the passed input is 4; a group past the node's inputs, or an
        // unconnected input (source below zero), reads as nothing.
        const int32_t first = 2 + groups.selected * groups.size;
        const int32_t from = first < node->inputCount ? node->inputs[first].source : -1;
        lines.push_back({source.nodes[i].name + ": " + (from >= 0 ? source.nodes[from].name : "nothing")});
    }
    return lines;
}

std::vector<TextLine> PassLines(const PassTimes& times, const project::Project& source) {
    std::vector<TextLine> lines = {
        {times.usesQueries() ? "ms per pass (GL timer queries)" : "ms per pass (wall time of a finished draw)"}};
    auto row = [](const std::string& name, double milliseconds) {
        char line[96];
        std::snprintf(line, sizeof line, "%-18s %9.1f", name.c_str(), milliseconds);
        return TextLine{line};
    };
    double total = 0.0;
    const std::vector<double>& milliseconds = times.milliseconds();
    // Only indices present in both the timings and the source are looked at; a negative time (not
    // recomputed) or a non-drawing class is skipped and adds nothing to the total.
    for (size_t i = 0; i < milliseconds.size() && i < source.nodes.size(); ++i) {
        const project::Node& node = source.nodes[i];
        if (milliseconds[i] < 0.0 || !IsPassClass(project::NodeClassNames[node.type])) continue;
        lines.push_back(row(node.name, milliseconds[i]));
        total += milliseconds[i];
    }
    lines.push_back(row("total", total));
    return lines;
}

std::vector<TextLine> KeyLines() {
    std::vector<TextLine> lines;
    const std::string keys = StudioKeys();
    // Splits at each newline; an empty line in the middle is kept, while a trailing newline adds
    // no empty last line because the loop stops once at reaches the end.
    for (size_t at = 0; at < keys.size();) {
        const size_t end = keys.find('\n', at);
        lines.push_back({keys.substr(at, end - at)});
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

namespace {

void Lines(const std::vector<TextLine>& lines) {
    for (const TextLine& line : lines)
        ImGui::TextColored({line.red, line.green, line.blue, 1.0f}, "%s", line.text.c_str());
}

// Overlay windows have no title bar or frame, size themselves to their text, and are never saved,
// moved, focused or navigated to.
constexpr ImGuiWindowFlags OverlayFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                          ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;

}  // namespace

void DrawOverlay(const std::vector<TextLine>& status, const std::vector<TextLine>& passes,
                 const std::vector<TextLine>& keys, const std::vector<TextLine>& faults, float pictureBottom) {
    // Status and pass table share one window at the top left, with a separator between them only
    // when there are passes.
    if (!status.empty() || !passes.empty()) {
        ImGui::SetNextWindowPos({8, 8});
        ImGui::SetNextWindowBgAlpha(0.6f);
        ImGui::Begin("Status", nullptr, OverlayFlags);
        Lines(status);
        if (!passes.empty()) ImGui::Separator();
        Lines(passes);
        ImGui::End();
    }
    if (!keys.empty()) {
        // The pivot (0.5, 0) centres the keys window on the display's middle, 8 pixels below the
        // top.
        ImGui::SetNextWindowPos({ImGui::GetIO().DisplaySize.x * 0.5f, 8}, ImGuiCond_Always, {0.5f, 0.0f});
        ImGui::SetNextWindowBgAlpha(0.85f);
        ImGui::Begin("Keys", nullptr, OverlayFlags);
        Lines(keys);
        ImGui::End();
    }
    if (!faults.empty()) {
        // The pivot (0, 1) pins the window's lower left corner 8 pixels above pictureBottom, so it
        // grows upward from the picture's lower edge.
        ImGui::SetNextWindowPos({8, pictureBottom - 8}, ImGuiCond_Always, {0.0f, 1.0f});
        ImGui::SetNextWindowBgAlpha(0.8f);
        ImGui::Begin("Faults", nullptr, OverlayFlags);
        Lines(faults);
        ImGui::End();
    }
}
