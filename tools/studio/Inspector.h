#pragma once
// The inspector panel: the picked key or segment with its numbers, and any
// node's inputs and outputs as the running graph evaluated them under the
// playhead. Constant float inputs have a slider (the picture follows while
// dragging, the file is written on release) and nudge buttons.
#include <optional>
#include <vector>

#include "tools/project/ProjectModel.h"
#include "tools/studio/SourceEdit.h"
#include "tools/studio/Timeline.h"

class Inspector {
public:
    // `playheadTime`: the show's time under the playhead as the curves read
    // it. Returns true when the picture must be drawn again (a slider moved).
    bool Draw(const project::Project& show, float playheadBeat, float x, float y, float width, float height,
              EditSelection& selection, std::optional<SourceEdit>& edit);

    // The inspector shows this node.
    void Show(int32_t node) { node_ = node; }

private:
    void DrawSelection(const project::Project& show, float playheadBeat, EditSelection& selection,
                       std::optional<SourceEdit>& edit);
    bool DrawNode(const project::Project& show, std::optional<SourceEdit>& edit);

    int32_t node_ = -1;
    char filter_[64] = "";  // node names containing this are listed
    std::vector<float> keyValues_;  // the picked key's values being typed
    float keyTime_ = 0.0f;
};

// An edit that inserts a key at the playhead into the picked key's track,
// holding the values the track has there now.
std::optional<SourceEdit> InsertKeyAtPlayhead(const project::Project& show, const EditSelection& selection,
                                              float playheadBeat);
