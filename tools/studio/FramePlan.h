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
// longer holds: a jump, a pause, a new graph, a save, input during the
// warm-up), and each frame drawn, with the transport playing or not.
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
    // The frame to draw now; the state moves on to what follows it.
    Frame Next(bool playing);

private:
    int warmupFrames_;
    State state_ = State::Quick;
    int warmupLeft_ = 0;  // unseen frames still to draw in WarmingUp
};
