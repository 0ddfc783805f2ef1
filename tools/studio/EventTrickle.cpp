/*
 * Queues input events and hands them on through Drain, which stops at the first event that must
 * wait for a panel frame and goes on when Take brings a new event or FrameRead marks a frame as
 * read. pressed_ and focusMoving_ describe the time since the last frame read and are reset there.
 * Releases that were held back go to the front of the queue, so they come before anything that
 * waited behind them.
 */
#include "tools/studio/EventTrickle.h"

#include <algorithm>

namespace {

bool Keyboard(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
}

bool MovesFocus(SDL_Scancode key) {
    return key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER || key == SDL_SCANCODE_ESCAPE ||
           key == SDL_SCANCODE_TAB;
}

}  // namespace

void EventTrickle::Take(const SDL_Event& event, const Hand& hand) {
    queue_.push_back(event);
    Drain(hand);
}

void EventTrickle::FrameRead(const Hand& hand) {
    pressed_.clear();
    focusMoving_ = false;
    queue_.insert(queue_.begin(), letGo_.begin(), letGo_.end());
    letGo_.clear();
    Drain(hand);
}

void EventTrickle::Drain(const Hand& hand) {
    while (!queue_.empty()) {
        const SDL_Event event = queue_.front();
        const SDL_Scancode key = event.key.keysym.scancode;
        // A release of a key pressed since the last frame read is set aside, so that the frame
        // sees the key held; the events behind it still go on.
        if (event.type == SDL_KEYUP && pressed_.count(key)) {
            letGo_.push_back(event);
            queue_.pop_front();
            continue;
        }
        const bool letGoWaits = std::any_of(letGo_.begin(), letGo_.end(), [&](const SDL_Event& up) {
            return up.key.keysym.scancode == key;
        });
        // Stopping here, rather than skipping the press, keeps the new press and everything after
        // it in their order.
        if (event.type == SDL_KEYDOWN && letGoWaits) return;
        if (Keyboard(event) && focusMoving_) return;
        queue_.pop_front();
        const bool taken = hand(event);
        if (event.type == SDL_KEYDOWN) {
            pressed_.insert(key);
            if (taken && MovesFocus(key)) focusMoving_ = true;
        }
        // A click moves the focus whether or not the panels took it.
        if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) focusMoving_ = true;
    }
}
