#include "tools/studio/FramePlan.h"

void FramePlan::Redraw() {
    // A warm-up in hand ends in a shown frame anyway.
    if (state_ == State::Still || state_ == State::Fresh) state_ = State::Quick;
}

void FramePlan::Unsettle() {
    switch (state_) {
        case State::Still: state_ = State::Fresh; break;
        // The warm-up in hand leads to a still that no longer holds: the
        // frame it owes is drawn the quick way, and a fresh start follows.
        case State::WarmingUp:
        case State::StillDue: state_ = State::Quick; break;
        default: break;
    }
}

void FramePlan::NewGraph() {
    graphNew_ = true;
    Unsettle();
}

FramePlan::Frame FramePlan::Next(bool playing) {
    if (playing) {
        state_ = State::Playing;
        // While playing, each frame gives the next its past; a new graph gets
        // one from an unseen frame a step early, as draft play gives the camera.
        if (graphNew_) {
            graphNew_ = false;
            return {false, 1, false, false};
        }
        return {false, 0, true, false};
    }
    // Nothing is shown on a graph without a past: it starts afresh and warms up first.
    if (graphNew_ && state_ != State::WarmingUp && state_ != State::StillDue) state_ = State::Fresh;
    switch (state_) {
        case State::Fresh:
            graphNew_ = false;
            if (warmupFrames_ == 0) {
                state_ = State::Still;
                return {true, 0, true, true};
            }
            warmupLeft_ = warmupFrames_ - 1;
            state_ = warmupLeft_ > 0 ? State::WarmingUp : State::StillDue;
            return {true, warmupFrames_, false, false};
        case State::WarmingUp: {
            const Frame frame{false, warmupLeft_, false, false};
            state_ = --warmupLeft_ > 0 ? State::WarmingUp : State::StillDue;
            return frame;
        }
        case State::StillDue: state_ = State::Still; return {false, 0, true, true};
        // Any other frame at rest (after a pause, or asked for while the still
        // was on screen) is a quick one, and the still is drawn afresh after it.
        default: state_ = State::Fresh; return {false, 0, true, false};
    }
}
