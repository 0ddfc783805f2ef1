#include "tools/studio/Studio.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "audio/AudioClock.h"
#include "base/DisplaySize.h"
#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "graph/ProjectLoader.h"
#include "render/NodeTypes.h"
#include "tools/common/ForwardCurves.h"
#include "tools/common/FrameSchedule.h"
#include "tools/common/ShowBuild.h"
#include "tools/common/ShowPrograms.h"
#include "tools/common/ShowWarmup.h"
#include "tools/common/SourceFile.h"
#include "tools/studio/DraftCamera.h"
#include "tools/studio/EventTrickle.h"
#include "tools/studio/FileWatch.h"
#include "tools/studio/FramePlan.h"
#include "tools/studio/ImGuiLayer.h"
#include "tools/studio/MusicLevels.h"
#include "tools/studio/MusicTransport.h"
#include "tools/studio/OverlayLines.h"
#include "tools/studio/PassTimes.h"
#include "tools/studio/PicturePlacement.h"
#include "tools/studio/ShowSections.h"
#include "tools/studio/StudioEditor.h"
#include "tools/studio/StudioWindow.h"
#include "tools/studio/Transport.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Saved files are looked for this often.
constexpr auto WatchInterval = std::chrono::milliseconds(50);
constexpr double ScaleKeys[] = {1.0, 0.5, 0.25, 0.125};
// Anti-aliasing and motion blur read earlier frames, and curve outputs hold
// values from earlier frames. At a standstill after a jump, a pause, a new
// graph or an edit, the position is drawn at once on the graph as it is (the
// picture is there within a frame), then the graph starts afresh and the
// frames leading up to the position are drawn, unseen, as the capture tool
// draws its warm-up: the picture that settles is the capture tool's, whatever
// way led to it. Keys still work between those frames.
constexpr int WarmupFrames = ShowWarmupFrames;
// The timeline's music level: values to the beat.
constexpr int LevelsPerBeat = 8;

uint32_t studioClock = 0;
uint32_t ReadStudioClock() { return studioClock; }

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class Studio {
public:
    explicit Studio(const StudioOptions& options) : options_(options), scale_(options.scale), transport_(0, {}) {}

    int Run();

private:
    bool Start(std::string& error);
    void SyncMusic() { music_.Start(transport_.position(), transport_.playing()); }
    void HandleKey(SDL_Keycode key);
    void LookForSaves();
    void ReloadShow(double savedAt);
    void ReloadShaders(double savedAt);
    void Report(std::vector<std::string>& kept, const std::vector<std::string>& faults, double savedAt,
                const std::string& what);
    // True when the frame was shown, with the panels.
    bool Render();
    // The editor's side of the studio (docs/studio.md): panels, edits, free camera.
    void NoteShowRead();
    // True when the panels took the event.
    bool HandleEvent(const SDL_Event& event);
    void CarryOut(const EditorRequests& requests);
    void SeekTo(int64_t position);
    int PanelRight(int width) const { return std::min(380, width * 2 / 5); }
    int PanelBottom(int height) const { return std::clamp(height * 8 / 25, 60, 300); }

    StudioOptions options_;
    double scale_;
    StudioWindow window_;
    PicturePlacement placement_;
    ImGuiLayer ui_;
    EventTrickle trickle_;
    std::unique_ptr<StudioEditor> editor_;
    std::vector<ShowSection> sections_;
    std::vector<float> levels_;  // the music's level, LevelsPerBeat to the beat
    int32_t showRevision_ = 0;
    SteadyClock::time_point lastFlown_ = SteadyClock::now();
    ShowPrograms programs_;
    std::unique_ptr<CompiledShow> show_;
    Transport transport_;
    MusicTransport music_;
    PassTimes passTimes_;
    FileWatch showWatch_, shaderWatch_;
    SteadyClock::time_point nextLook_{};
    // What the compilers said about the show source and the shaders now on
    // screen; empty when the last save of each went in.
    std::vector<std::string> showFaults_, shaderFaults_;
    // Wall time of the save whose result the next frame shows; 0: none.
    double pendingSave_ = 0.0;
    std::string pendingWhat_;
    double frameMilliseconds_ = 0.0;
    bool overlay_ = true, help_ = false, quit_ = false;
    // What to draw next: quick frames, the warm-up and the still at rest.
    FramePlan plan_{WarmupFrames};
    void Redraw() { plan_.Redraw(); }
    void Settle() { plan_.Unsettle(); }
    void ReportStill(const WindowRect& picture);
    void Restart();
    // While playing, the previous camera motion blur and anti-aliasing see is
    // the one of 1/60 s earlier, not that of the last frame drawn.
    bool draft_ = true;
    void Rebuild();
};

bool Studio::Start(std::string& error) {
    namespace fs = std::filesystem;
    if (options_.root != ".") {
        // The show and the shaders are named from where the studio started, data/ from the root.
        options_.show = fs::absolute(options_.show).string();
        options_.shaders = fs::absolute(options_.shaders).string();
        if (chdir(options_.root.c_str()) != 0) {
            error = options_.root + ": cannot be entered";
            return false;
        }
    }
    if (!fs::is_directory("data"))
        cli::Note(StudioCommandLine, "no data/ folder here: no music, pictures or mesh (give --root)");
    show_ = CompileShow(options_.show, error);
    if (!show_) return false;
    if (!window_.Open(options_.width, options_.height, error)) return false;
    if (!placement_.Start()) {
        error = "the GL context cannot copy the picture to its place (no glBlitFramebuffer)";
        return false;
    }
    if (!ui_.Open(window_.window(), window_.context(), StudioFontPath, 15.0f)) {
        error = "the panels cannot be drawn in this GL context";
        return false;
    }
    editor_ = std::make_unique<StudioEditor>(options_.show);
    NoteShowRead();

    HookClockSource(&ReadStudioClock);
    RegisterNodeTypes();
    CreateGraph();
    programs_.CompileBuiltIn();
    Report(shaderFaults_, programs_.Update(options_.shaders), 0.0, "");
    if (!BuildShowGraph(*show_, scale_)) {
        error = options_.show + ": the loader refuses the compiled streams";
        return false;
    }
    Settle();
    showWatch_.WatchSince(options_.show, show_->identity);
    shaderWatch_.Watch(programs_.files());

    std::vector<double> starts;
    for (const ShowSection& section : sections_) starts.push_back(section.start);
    transport_ = Transport(static_cast<int64_t>(std::llround(ProjectLength * SamplesPerBeat)), starts);
    transport_.SeekTo(static_cast<int64_t>(std::llround(options_.beat * SamplesPerBeat)));
    if (options_.loopIn >= 0.0)
        transport_.SetLoop(std::llround(options_.loopIn * SamplesPerBeat), std::llround(options_.loopOut * SamplesPerBeat));
    transport_.SetPlaying(!options_.paused);
    std::string musicProblem;
    if (!music_.Load("data/music.ogg", musicProblem)) cli::Note(StudioCommandLine, musicProblem);
    levels_ = MusicLevels(music_.music(), LevelsPerBeat);
    SyncMusic();
    passTimes_.Start();
    return true;
}

void Studio::HandleKey(SDL_Keycode key) {
    Redraw();
    const bool wasPlaying = transport_.playing();
    const int64_t wasAt = transport_.position();
    switch (key) {
        case SDLK_ESCAPE: quit_ = true; return;
        case SDLK_SPACE: transport_.TogglePlay(); break;
        case SDLK_PERIOD: transport_.Step(+1); break;
        case SDLK_COMMA: transport_.Step(-1); break;
        case SDLK_RIGHT: transport_.Seek(SeekUnit::Beat, +1); break;
        case SDLK_LEFT: transport_.Seek(SeekUnit::Beat, -1); break;
        case SDLK_UP: transport_.Seek(SeekUnit::Bar, +1); break;
        case SDLK_DOWN: transport_.Seek(SeekUnit::Bar, -1); break;
        case SDLK_PAGEDOWN: transport_.Seek(SeekUnit::Section, +1); break;
        case SDLK_PAGEUP: transport_.Seek(SeekUnit::Section, -1); break;
        case SDLK_HOME: transport_.SeekTo(0); break;
        case SDLK_i: transport_.SetLoopIn(); return;
        case SDLK_o: transport_.SetLoopOut(); return;
        case SDLK_l: transport_.ClearLoop(); return;
        case SDLK_d: draft_ = !draft_; return;
        case SDLK_TAB:
            // Timing waits for every draw on a software renderer: only while the table is shown.
            overlay_ = !overlay_;
            if (overlay_) passTimes_.Start();
            else passTimes_.Stop();
            return;
        case SDLK_h:
        case SDLK_F1: help_ = !help_; return;
        case SDLK_r:
            ReloadShow(0.0);
            ReloadShaders(0.0);
            return;
        case SDLK_1:
        case SDLK_2:
        case SDLK_3:
        case SDLK_4:
            scale_ = ScaleKeys[key - SDLK_1];
            Rebuild();
            return;
        default: return;
    }
    if (transport_.playing() != wasPlaying || transport_.position() != wasAt) SyncMusic();
    // A jump leaves the temporal passes with another shot's history, and any
    // way of coming to rest draws the position as the capture tool does.
    if (transport_.position() != wasAt || (wasPlaying && !transport_.playing())) Settle();
}

void Studio::Rebuild() {
    BuildShowGraph(*show_, scale_);
    passTimes_.Clear();
    plan_.NewGraph();
}

void Studio::Restart() {
    // The new graph counts its frames from 0, as the capture tool's does: the film grain follows the count.
    BuildShowGraph(*show_, scale_);
    const FrameSchedule schedule = BuildFrameSchedule(static_cast<double>(transport_.position()), 1, 60.0, WarmupFrames);
    PlayCurvesForward(schedule.warmup.front(), static_cast<double>(SamplesPerStep));
}

void Studio::ReportStill(const WindowRect& picture) {
    // The capture tool's command for the same picture, so a still can be
    // kept, and where the picture is in the window, so it can be compared.
    char beat[32];
    std::snprintf(beat, sizeof beat, "%.10g", static_cast<double>(transport_.position()) / SamplesPerBeat);
    std::printf("%s: still at beat %s, picture at %d,%d: zelvane-capture --beat %s --size %dx%d --scale %g "
                "--project %s --shaders %s\n",
                StudioCommandLine.name, beat, picture.x, picture.y, beat, picture.width, picture.height, scale_,
                cli::Printable(options_.show).c_str(), cli::Printable(options_.shaders).c_str());
    std::fflush(stdout);
}

void Studio::Report(std::vector<std::string>& kept, const std::vector<std::string>& faults, double savedAt,
                    const std::string& what) {
    for (const std::string& fault : faults) cli::Note(StudioCommandLine, fault);
    kept = faults;
    Redraw();
    if (faults.empty() && savedAt > 0.0) {
        pendingSave_ = savedAt;
        pendingWhat_ = what;
    }
}

void Studio::ReloadShow(double savedAt) {
    std::string error;
    std::unique_ptr<CompiledShow> show = CompileShow(options_.show, error);
    if (!show) return Report(showFaults_, {error}, savedAt, "");
    const bool inPlace = SameStructure(show_->source, show->source);
    show_ = std::move(show);
    showWatch_.WatchSince(options_.show, show_->identity);
    NoteShowRead();
    if (inPlace) {
        PatchShowGraph(*show_, scale_);
    } else {
        Rebuild();
    }
    transport_.SetEnd(static_cast<int64_t>(std::llround(ProjectLength * SamplesPerBeat)));
    Report(showFaults_, {}, savedAt, options_.show);
    Settle();
}

void Studio::ReloadShaders(double savedAt) {
    Report(shaderFaults_, programs_.Update(options_.shaders), savedAt, "shaders");
    shaderWatch_.Watch(programs_.files());
    // Programs changed under nodes whose inputs stand still: draw them all again.
    for (int32_t i = 0; i < TheGraph->nodes.count; ++i)
        if (Node* node = TheGraph->nodes[i]) node->dirty = 1;
    Settle();
}

void Studio::LookForSaves() {
    const SteadyClock::time_point now = SteadyClock::now();
    if (now < nextLook_) return;
    nextLook_ = now + WatchInterval;
    double savedAt = 0.0;
    if (showWatch_.Changed(savedAt)) ReloadShow(savedAt);
    if (shaderWatch_.Changed(savedAt)) ReloadShaders(savedAt);
}

bool Studio::Render() {
    const SteadyClock::time_point began = SteadyClock::now();
    int width = 0, height = 0;
    window_.DrawableSize(width, height);
    const WindowRect picture = StudioWindow::Measure(width, height, PanelRight(width), PanelBottom(height));
    const FramePlan::Frame planned = plan_.Next(transport_.playing());
    if (planned.startAfresh) Restart();
    const int64_t lead = std::max<int64_t>(transport_.position() - planned.stepsEarly * SamplesPerStep, 0);
    if (transport_.playing() && draft_) {
        studioClock = static_cast<uint32_t>(std::max<int64_t>(lead - SamplesPerStep, 0));
        EvaluateDelayedValues();
    }
    studioClock = static_cast<uint32_t>(lead);
    // The window's back buffer is not kept between frames: the chain into
    // it (window clear, grade) draws every frame even when nothing moved.
    if (OutputNode >= 0 && TheGraph->nodes[OutputNode]) TheGraph->nodes[OutputNode]->dirty = 1;
    glViewport(0, 0, width, height);
    editor_->ApplyCamera(show_->source);
    EvaluateFrame();
    passTimes_.FinishFrame();
    // Warm-up frames are drawn but not shown: the screen keeps the quick frame.
    if (!planned.shown) return false;
    placement_.Place(picture, height);

    ui_.BeginFrame();
    std::vector<TextLine> status, passes;
    if (overlay_) {
        status = StatusLines(transport_, sections_, scale_, frameMilliseconds_, music_.audible());
        for (TextLine& line : SwitchLines(show_->source)) status.push_back(line);
        if (editor_->freeCamera()) status.push_back({"free camera (C: back to the show's path)", 0.5f, 0.9f, 1.0f});
        passes = PassLines(passTimes_, show_->source);
    }
    if (!editor_->message().empty()) status.push_back({editor_->message(), 1.0f, 0.8f, 0.4f});
    std::vector<TextLine> faults;
    for (const auto* list : {&showFaults_, &shaderFaults_})
        for (const std::string& fault : *list) faults.push_back({fault, 1.0f, 0.45f, 0.4f});
    DrawOverlay(status, passes, help_ ? KeyLines() : std::vector<TextLine>{}, faults,
                static_cast<float>(height - PanelBottom(height)));
    const Loop& loop = transport_.loop();
    const EditorFrame frame{show_->source,
                            showRevision_,
                            sections_,
                            levels_,
                            static_cast<double>(LevelsPerBeat),
                            static_cast<double>(transport_.end()) / SamplesPerBeat,
                            static_cast<double>(transport_.position()) / SamplesPerBeat,
                            loop.in >= 0 ? static_cast<double>(loop.in) / SamplesPerBeat : -1.0,
                            loop.out >= 0 ? static_cast<double>(loop.out) / SamplesPerBeat : -1.0,
                            transport_.position(),
                            transport_.playing()};
    EditorRequests requests;
    editor_->Draw(frame, static_cast<float>(width), static_cast<float>(height),
                  static_cast<float>(PanelBottom(height)), requests);
    ui_.EndFrame();
    window_.Swap();
    frameMilliseconds_ = std::chrono::duration<double, std::milli>(SteadyClock::now() - began).count();
    if (planned.still) ReportStill(picture);
    if (pendingSave_ > 0.0) {
        std::printf("%s: %s reloaded; new frame %.0f ms after the save\n", StudioCommandLine.name,
                    cli::Printable(pendingWhat_).c_str(),
                    (WallSeconds() - pendingSave_) * 1000.0);
        std::fflush(stdout);
        pendingSave_ = 0.0;
    }
    CarryOut(requests);
    return true;
}

void Studio::NoteShowRead() {
    std::string text, problem;
    if (ReadSourceFile(options_.show, text, problem)) sections_ = ReadShowSections(text);
    std::vector<double> starts;
    for (const ShowSection& section : sections_) starts.push_back(section.start);
    transport_.SetSections(starts);
    ++showRevision_;
}

void Studio::SeekTo(int64_t position) {
    const int64_t wasAt = transport_.position();
    transport_.SeekTo(position);
    if (transport_.position() == wasAt) return;
    SyncMusic();
    // As a key's seek: the position at once, the capture tool's still after it.
    Redraw();
    Settle();
}

void Studio::CarryOut(const EditorRequests& requests) {
    if (requests.seekTo >= 0.0) SeekTo(std::llround(requests.seekTo * SamplesPerBeat));
    if (requests.setLoop) {
        transport_.SetLoop(std::llround(requests.loopIn * SamplesPerBeat), std::llround(requests.loopOut * SamplesPerBeat));
        Redraw();
    }
    if (requests.redraw) Redraw();
    if (requests.showWritten) {
        // Read at once rather than when the watch notices; the watch then
        // takes the written file as seen.
        ReloadShow(WallSeconds());
        showWatch_.Watch({options_.show});
    }
}

bool Studio::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) quit_ = true;
    if (event.type == SDL_WINDOWEVENT || event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
        event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEWHEEL || event.type == SDL_KEYUP)
        Redraw();
    // The panels answer only in frames that are shown: a press, a drag, the
    // wheel or a key gives up the warm-up in hand, so the quick frame that
    // answers it comes next, and the warm-up starts again after it.
    const bool acts = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                      event.type == SDL_MOUSEWHEEL || event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT ||
                      (event.type == SDL_MOUSEMOTION && event.motion.state != 0);
    if (acts && plan_.warmingUp()) Settle();
    if (ui_.Take(event)) return true;
    EditorRequests requests;
    if (event.type == SDL_KEYDOWN && !editor_->HandleKey(event.key, show_->source, requests))
        HandleKey(event.key.keysym.sym);
    if (editor_->HandleMouse(event)) Redraw();
    CarryOut(requests);
    return false;
}

int Studio::Run() {
    std::string error;
    if (!Start(error)) {
        return cli::Fail(StudioCommandLine, error);
    }
    while (!quit_) {
        SDL_Event event;
        // Paused and unchanged, the picture on screen stays right: wait for something to happen.
        const bool idle = !transport_.playing() && plan_.idle();
        const EventTrickle::Hand hand = [this](const SDL_Event& e) { return HandleEvent(e); };
        if (idle ? SDL_WaitEventTimeout(&event, 50) : SDL_PollEvent(&event)) {
            do {
                trickle_.Take(event, hand);
            } while (SDL_PollEvent(&event));
        }
        if (quit_) break;
        const SteadyClock::time_point now = SteadyClock::now();
        if (editor_->Fly(std::chrono::duration<double>(now - lastFlown_).count())) Redraw();
        lastFlown_ = now;
        LookForSaves();
        if (transport_.playing() && transport_.Follow(music_.Heard())) {
            SyncMusic();
            Redraw();
            if (!transport_.playing()) Settle();
        }
        if ((transport_.playing() || !plan_.idle()) && Render()) trickle_.FrameRead(hand);
        // Held-back keys need a frame to be seen in.
        if (trickle_.waiting()) Redraw();
    }
    passTimes_.Stop();
    return 0;
}

}  // namespace

int RunStudio(const StudioOptions& options) { return Studio(options).Run(); }
