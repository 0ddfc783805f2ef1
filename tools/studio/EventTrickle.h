#pragma once
// Hands the window's input events on in the order they came, but no faster
// than the panels can see them. Dear ImGui (1.86 here) reads a key as held
// or not when a frame begins, and a frame of the show can take a second: a
// key pressed and let go between two frames would never be seen pressed, and
// a key that comes after a click would be routed by where the focus was
// before the click. So:
// - a key let go in the frame it went down in is let go only after the next
//   frame has seen it held; pressed again before that, the new press and all
//   that follows wait for that frame;
// - after a mouse button, or a key the panels took that moves their focus
//   (Return, Escape, Tab), keys and text wait for the frame that answers it.
// Every press is handed on exactly once, whatever the frame time.
#include <SDL2/SDL.h>

#include <deque>
#include <functional>
#include <set>
#include <vector>

class EventTrickle {
public:
    // Hands an event on; true when the panels took it.
    using Hand = std::function<bool(const SDL_Event&)>;

    void Take(const SDL_Event& event, const Hand& hand);
    // A frame of the panels has read the input: what waited goes on.
    void FrameRead(const Hand& hand);
    // Events wait for a frame.
    bool waiting() const { return !queue_.empty() || !letGo_.empty(); }

private:
    void Drain(const Hand& hand);

    std::deque<SDL_Event> queue_;
    std::vector<SDL_Event> letGo_;   // key releases held back for the next frame
    std::set<SDL_Scancode> pressed_;  // keys gone down since the last frame read
    bool focusMoving_ = false;
};
