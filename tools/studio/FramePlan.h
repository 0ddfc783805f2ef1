#pragma once
// What the studio draws next: a small state machine (drawn in
// docs/studio.md). At rest the studio answers at once with a quick frame on
// the graph as it is, then starts the graph afresh, draws the frames leading
// up to the position unseen, as the capture tool warms up, and shows the
// position itself: the still, the capture tool's picture.
//
//   Playing    every frame is drawn at the clock and shown
//   Quick      a frame is owed: drawn on the graph as it is, and shown
//   Fresh      the quick frame is on screen: the graph is to start afresh
//   WarmingUp  the fresh graph draws the frames before the position, unseen
//   StillDue   the warm-up is drawn: the position itself comes next
//   Still      the still is on screen: nothing to draw until something happens
//
// Events: Redraw (something on screen changed), Unsettle (the still no
// longer holds: a jump, a pause, a save, input during the warm-up),
// NewGraph (the graph was made anew: a changed structure, a new scale), and
// each frame drawn, with the transport playing or not.
//
// A graph made anew has no past: its motion blur and anti-aliasing read
// history that no frame wrote, and its previous camera is none. A quick
// frame on it would show a half-made picture (shifted, with a black band),
// so at rest it is not drawn: the screen keeps the last picture until the
// warm-up has given the graph its past, and the first frame shown on it is
// the still. While playing, one unseen frame a step early comes first.
class FramePlan {
public:
    enum class State { Playing, Quick, Fresh, WarmingUp, StillDue, Still };

    struct Frame {
        bool startAfresh = false;  // make the graph anew before drawing this frame
        int stepsEarly = 0;        // drawn this many 1/60 s steps before the position
        bool shown = false;        // else a warm-up frame, drawn but not shown
        bool still = false;        // the frame shown is the still
    };

    explicit FramePlan(int warmupFrames) : warmupFrames_(warmupFrames) {}

    State state() const { return state_; }
    // Paused with the still on screen: nothing to draw.
    bool idle() const { return state_ == State::Still; }
    bool warmingUp() const { return state_ == State::WarmingUp; }

    void Redraw();
    void Unsettle();
    void NewGraph();
    // The frame to draw now; the state moves on to what follows it.
    Frame Next(bool playing);

private:
    int warmupFrames_;
    State state_ = State::Quick;
    int warmupLeft_ = 0;  // unseen frames still to draw in WarmingUp
    bool graphNew_ = false;  // no frame has warmed up the graph since it was made
};
