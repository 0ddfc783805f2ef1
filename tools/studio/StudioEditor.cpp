/*
 * Turns keys, mouse motion and panel actions into edits of the show source, and keeps the free
 * camera's view in the running graph. Every edit, whether from the timeline, the inspector, a key
 * or key from view, goes through Apply. Apply finds the edit's target again in the show on screen
 * and writes it through the edit history. It then sets showWritten so the studio reads the source
 * again; a failure only sets the message. Keys read the playhead time that the last Draw took from
 * the frame's clock position.
 */
#include "tools/studio/StudioEditor.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "base/BeatTime.h"
#include "tools/studio/CurveSample.h"

namespace {

// Flying speed in show units per second; Shift for four times as fast.
constexpr float FlySpeed = 12.0f;

}  // namespace

// Casts the clock position to 32 bits, as BeatTimeFromClock takes it.
float ShowTimeAt(int64_t position) {
    return BeatTimeFromClock(static_cast<uint32_t>(position));
}

// Looks for the camera node and its output, then for the first segment covering `time` and, in it,
// the first track that feeds that output with one component per view value. A segment covers
// [start, start + duration). With start 16 and duration 8, time 20 gives a key at 4; time 24
// matches no segment.
std::optional<SourceEdit> KeyFromViewEdit(const project::Project& show, float time, const CameraView& view) {
    int32_t path, output;
    // A negative result or a negative path means there is no camera node to key.
    if (FindCameraNode(show, path, output) < 0 || path < 0) return std::nullopt;
    const project::Node& node = show.nodes[path];
    for (size_t s = 0; s < node.segments.size(); ++s) {
        const project::Segment& segment = node.segments[s];
        // The segment the curve node reads at this time.
        if (!(segment.start <= time && time < segment.start + segment.duration)) continue;
        for (size_t t = 0; t < segment.tracks.size(); ++t) {
            const project::Track& track = segment.tracks[t];
            // Matching the component count lets the view's values fill the key one to one.
            if (track.output != output || track.components != static_cast<int32_t>(view.size())) continue;
            SourceEdit edit(SourceEdit::Kind::InsertKey);
            // Key -1 marks a new key rather than an existing one.
            edit.at = {path, static_cast<int32_t>(s), static_cast<int32_t>(t), -1};
            // As the curve node subtracts, so the key lies exactly under the playhead.
            edit.time = time - segment.start;
            edit.values.assign(view.begin(), view.end());
            return edit;
        }
    }
    return std::nullopt;
}

void StudioEditor::Apply(const SourceEdit& edit, const project::Project& show, EditorRequests& requests) {
    // The edit was picked on the show on screen; the file may have changed
    // since, so it is found there by what it is about, not by its place.
    SourceEdit named = edit;
    std::string error;
    // NameEdit works on a copy, so FollowEdit still gets the edit's place in the show on screen.
    // When naming fails, the history is never reached.
    if (!NameEdit(named, show, error) || !edits_.Apply(named, error)) {
        message_ = error;
        return;
    }
    message_.clear();
    FollowEdit(edit);
    requests.showWritten = true;
}

void StudioEditor::FollowEdit(const SourceEdit& edit) {
    // After a delete the key index no longer holds; the segment and track stay picked.
    if (edit.kind == SourceEdit::Kind::DeleteKey) selection_.at.key = -1;
    if (edit.kind == SourceEdit::Kind::InsertKey) selection_.at = {edit.at.node, edit.at.segment, edit.at.track, -1};
}

void StudioEditor::KeyFromView(const project::Project& show, EditorRequests& requests) {
    // Keys the free camera's view while it flies, otherwise the show's own running view.
    const CameraView view = camera_.active() ? camera_.view() : RunningCameraView(show);
    const std::optional<SourceEdit> edit = KeyFromViewEdit(show, playheadTime_, view);
    if (!edit) {
        message_ = "no camera track segment under the playhead";
        return;
    }
    Apply(*edit, show, requests);
    // An empty message means Apply wrote the edit.
    if (message_.empty()) {
        selection_.at = edit->at;
        message_ = "key from view at beat " + FloatText(playheadTime_);
    }
}

bool StudioEditor::HandleKey(const SDL_KeyboardEvent& key, const project::Project& show, EditorRequests& requests) {
    const bool control = key.keysym.mod & KMOD_CTRL;
    const bool shift = key.keysym.mod & KMOD_SHIFT;
    std::string error;
    switch (key.keysym.sym) {
        case SDLK_z:
            if (!control) return false;
            // Ctrl+Z undoes and Ctrl+Shift+Z redoes. Either way the message shows what the history
            // left in `error`.
            if (shift ? edits_.Redo(error) : edits_.Undo(error)) requests.showWritten = true;
            message_ = error;
            return true;
        case SDLK_y:
            if (!control) return false;
            if (edits_.Redo(error)) requests.showWritten = true;
            message_ = error;
            return true;
        case SDLK_c:
            // Taking the camera starts from the running view, so the picture does not jump.
            if (camera_.active()) camera_.Release();
            else camera_.Take(RunningCameraView(show));
            requests.redraw = true;
            return true;
        case SDLK_k: KeyFromView(show, requests); return true;
        case SDLK_DELETE:
            // Delete is consumed even when no key is picked.
            if (selection_.key()) {
                SourceEdit edit(SourceEdit::Kind::DeleteKey);
                edit.at = selection_.at;
                Apply(edit, show, requests);
            }
            return true;
        case SDLK_n:
        case SDLK_INSERT:
            if (const std::optional<SourceEdit> edit = InsertKeyAtPlayhead(show, selection_, playheadTime_))
                Apply(*edit, show, requests);
            return true;
        case SDLK_LEFTBRACKET:
        case SDLK_RIGHTBRACKET: {
            // One key moves the picked key a quarter beat, a whole beat with Shift.
            if (!selection_.key()) return true;
            const project::Segment& segment = show.nodes[selection_.at.node].segments[selection_.at.segment];
            SourceEdit edit(SourceEdit::Kind::MoveKey);
            edit.at = selection_.at;
            // With a quarter-beat step, a key at 3.5 goes to 3.75 on ] and to 2.5 on Shift+[.
            const float step = static_cast<float>(shift ? 1.0 : SnapBeats);
            edit.time = segment.tracks[edit.at.track].keys[edit.at.key].time +
                        (key.keysym.sym == SDLK_LEFTBRACKET ? -step : step);
            Apply(edit, show, requests);
            return true;
        }
        default: return false;
    }
}

bool StudioEditor::HandleMouse(const SDL_Event& event) {
    // Only while the free camera flies. Each wheel event is one step of 2, whatever its size;
    // scrolling up gives the negative step.
    if (!camera_.active()) return false;
    if (event.type == SDL_MOUSEMOTION && (event.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK))) {
        camera_.Look(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
        return true;
    }
    if (event.type == SDL_MOUSEWHEEL) {
        camera_.Zoom(event.wheel.y > 0 ? -2.0f : 2.0f);
        return true;
    }
    return false;
}

bool StudioEditor::Fly(double seconds) {
    // Does not fly while a text field takes typing or while Ctrl is held, so Ctrl shortcuts do not
    // move the camera.
    if (!camera_.active() || ImGui::GetIO().WantTextInput) return false;
    const Uint8* held = SDL_GetKeyboardState(nullptr);
    const SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_CTRL) return false;
    // Each held entry is 0 or 1, so each axis is -1, 0 or 1; W and S held together cancel out.
    const float forward = static_cast<float>(held[SDL_SCANCODE_W] - held[SDL_SCANCODE_S]);
    const float right = static_cast<float>(held[SDL_SCANCODE_D] - held[SDL_SCANCODE_A]);
    const float up = static_cast<float>(held[SDL_SCANCODE_E] - held[SDL_SCANCODE_Q]);
    if (forward == 0 && right == 0 && up == 0) return false;
    const float speed = FlySpeed * ((mod & KMOD_SHIFT) ? 4.0f : 1.0f);
    // A slow frame must not fling the camera far.
    camera_.Move(forward * speed, right * speed, up * speed, static_cast<float>(std::min(seconds, 0.25)));
    return true;
}

void StudioEditor::ApplyCamera(const project::Project& show) {
    // The override is set on every frame while active. It is cleared only once, on the first frame
    // after release, so the show's own camera is not reset every frame.
    if (camera_.active()) {
        OverrideCamera(show, &camera_.view());
    } else if (cameraWasActive_) {
        OverrideCamera(show, nullptr);
    }
    cameraWasActive_ = camera_.active();
}

void StudioEditor::Draw(const EditorFrame& frame, float width, float height, float timelineHeight,
                        EditorRequests& requests) {
    // The inspector below, and the keys until the next Draw, read this time.
    playheadTime_ = ShowTimeAt(frame.position);
    TimelineState state{frame.show,   frame.revision, frame.sections, frame.levels, frame.levelsPerBeat,
                        frame.length, frame.playhead, frame.loopIn,   frame.loopOut, frame.playing};
    TimelineActions actions;
    timeline_.Draw(state, width, timelineHeight, selection_, actions);
    requests.seekTo = actions.seekTo;
    if (actions.setLoop) {
        requests.setLoop = true;
        requests.loopIn = actions.loopIn;
        requests.loopOut = actions.loopOut;
    }
    // A 800-pixel window gives 320; from 950 pixels up the panel stays at 380.
    const float panelWidth = std::min(380.0f, width * 0.4f);
    std::optional<SourceEdit> edit = actions.edit;
    // The inspector turns to a node only when the picked segment's node changes. Dropping the pick
    // resets inspectedFor_ to -1, so picking the same node again turns the inspector to it once
    // more.
    if (selection_.segment() && selection_.at.node != inspectedFor_) inspector_.Show(selection_.at.node);
    inspectedFor_ = selection_.segment() ? selection_.at.node : -1;
    // The edit starts as the timeline's and is handed to the inspector, which may set it; at most
    // one edit is applied per frame. The inspector takes the upper 62% of the space above the
    // timeline, on the right.
    if (inspector_.Draw(frame.show, playheadTime_, width - panelWidth, 0.0f, panelWidth,
                        (height - timelineHeight) * 0.62f, selection_, edit))
        requests.redraw = true;
    // Opened, the pass output reaches over the timeline's right end, so the
    // picture in it is large enough to judge; it can be moved and sized.
    passView_.Draw(frame.show, width - panelWidth, (height - timelineHeight) * 0.62f, panelWidth,
                   (height - timelineHeight) * 0.38f + timelineHeight * 0.8f);
    // Applied after drawing, so this frame's panels drew the show as it was before the edit.
    if (edit) Apply(*edit, frame.show, requests);
}
