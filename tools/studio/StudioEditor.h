#pragma once
// The studio's editing: the timeline, the inspector, the pass output view
// and the free camera, and the edits they make, written back into the show
// source with undo and redo. The studio gives it the show and the transport
// each frame and carries out what it asks for (a seek, a loop, a reload
// after an edit was written).
#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/project/ProjectModel.h"
#include "tools/studio/FreeCamera.h"
#include "tools/studio/Inspector.h"
#include "tools/studio/PassView.h"
#include "tools/studio/ShowEdits.h"
#include "tools/studio/ShowSections.h"
#include "tools/studio/Timeline.h"

struct EditorRequests {
    double seekTo = -1.0;  // beats
    bool setLoop = false;
    double loopIn = -1.0, loopOut = -1.0;
    bool showWritten = false;  // the show source was written: read it now
    bool redraw = false;
};

struct EditorFrame {
    const project::Project& show;
    int32_t revision;
    const std::vector<ShowSection>& sections;
    const std::vector<float>& levels;
    double levelsPerBeat;
    double length, playhead, loopIn, loopOut;  // beats
    int64_t position;                          // the playhead in clock samples
    bool playing;
};

class StudioEditor {
public:
    explicit StudioEditor(const std::string& showPath) : edits_(showPath) {}

    // The editor's keys (free camera, key from view, key editing, undo and
    // redo); false for every other key.
    bool HandleKey(const SDL_KeyboardEvent& key, const project::Project& show, EditorRequests& requests);
    // Mouse look over the picture while the free camera flies.
    bool HandleMouse(const SDL_Event& event);
    // Moves the free camera by the keys held, for `seconds`; true while it moved.
    bool Fly(double seconds);
    // Puts the free camera's view (or the show's, when it is off) into the
    // running graph; before each frame is evaluated.
    void ApplyCamera(const project::Project& show);

    // The panels; the timeline takes the window's bottom `timelineHeight` pixels.
    void Draw(const EditorFrame& frame, float width, float height, float timelineHeight, EditorRequests& requests);

    bool freeCamera() const { return camera_.active(); }
    // The line the last edit left for the status panel.
    const std::string& message() const { return message_; }

private:
    void Apply(const SourceEdit& edit, const project::Project& show, EditorRequests& requests);
    // Picks again what an edit moved: the inserted key, nothing after a delete.
    void FollowEdit(const SourceEdit& edit);
    void KeyFromView(const project::Project& show, EditorRequests& requests);

    ShowEdits edits_;
    EditSelection selection_;
    Timeline timeline_;
    Inspector inspector_;
    PassView passView_;
    FreeCamera camera_;
    bool cameraWasActive_ = false;
    int32_t inspectedFor_ = -1;  // the picked node the inspector last turned to
    float playheadTime_ = 0.0f;  // the time the curves read under the playhead
    std::string message_;
};

// The show's time at a clock position, as the show's clock node gives it to the curves.
float ShowTimeAt(int64_t position);

// The edit "key from view" makes: the view as a key at `time` (the show's
// time as the curves read it) in the camera's track; none when the show has
// no camera track segment at that time.
std::optional<SourceEdit> KeyFromViewEdit(const project::Project& show, float time, const CameraView& view);
