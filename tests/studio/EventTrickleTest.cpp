// Input reaches the panels no faster than their frames can see it: a key
// tapped between two slow frames is still seen pressed, each press exactly
// once, and a key after a click is routed by where the click put the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/studio/EventTrickle.h"

namespace {

SDL_Event Key(Uint32 type, SDL_Scancode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    return event;
}
SDL_Event Down(SDL_Scancode key) { return Key(SDL_KEYDOWN, key); }
SDL_Event Up(SDL_Scancode key) { return Key(SDL_KEYUP, key); }
SDL_Event Text(char c) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.text[0] = c;
    return event;
}
SDL_Event Click(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// Records what each frame was handed, as "frame: events": +RETURN for a
// press, -RETURN for a release, 'a' for text, click and unclick.
struct Panels {
    std::vector<std::string> frames{""};
    bool typing = false;  // a text field has the keyboard
    EventTrickle::Hand hand = [this](const SDL_Event& event) {
        std::string& now = frames.back();
        if (!now.empty()) now += ' ';
        if (event.type == SDL_KEYDOWN) now += "+" + std::string(SDL_GetScancodeName(event.key.keysym.scancode));
        if (event.type == SDL_KEYUP) now += "-" + std::string(SDL_GetScancodeName(event.key.keysym.scancode));
        if (event.type == SDL_TEXTINPUT) now += "'" + std::string(event.text.text) + "'";
        if (event.type == SDL_MOUSEBUTTONDOWN) now += "click";
        if (event.type == SDL_MOUSEBUTTONUP) now += "unclick";
        return typing;
    };
};

// All `events` come between two frames; then frames are drawn until
// nothing waits.
std::vector<std::string> Frames(const std::vector<SDL_Event>& events, bool typing = false) {
    Panels panels;
    panels.typing = typing;
    EventTrickle trickle;
    for (const SDL_Event& event : events) trickle.Take(event, panels.hand);
    for (int frame = 0; frame < 10 && trickle.waiting(); ++frame) {
        panels.frames.emplace_back();
        trickle.FrameRead(panels.hand);
    }
    return panels.frames;
}

}  // namespace

TEST(EventTrickle, EachPressIsSeenByAFrameExactlyOnce) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        bool typing;
        std::vector<std::string> frames;
    };
    const SDL_Scancode ret = SDL_SCANCODE_RETURN, space = SDL_SCANCODE_SPACE, a = SDL_SCANCODE_A;
    const Case cases[] = {
        {"a tapped Return is held for one frame", {Down(ret), Up(ret)}, true, {"+Return", "-Return"}},
        {"a key tapped twice is pressed in two frames",
         {Down(space), Up(space), Down(space), Up(space)},
         false,
         {"+Space", "-Space +Space", "-Space"}},
        {"typing goes on at the speed it comes",
         {Down(a), Text('a'), Up(a), Down(SDL_SCANCODE_B), Text('b'), Up(SDL_SCANCODE_B)},
         true,
         {"+A 'a' +B 'b'", "-A -B"}},
        {"keys after a click wait for the frame that answers it",
         {Click(SDL_MOUSEBUTTONDOWN), Click(SDL_MOUSEBUTTONUP), Down(space), Up(space)},
         false,
         {"click unclick", "+Space", "-Space"}},
        {"keys after Return in a field wait for the field to let go",
         {Down(ret), Up(ret), Down(space)},
         true,
         {"+Return", "-Return +Space"}},
        {"keys the panels did not take move no focus",
         {Down(ret), Up(ret), Down(space)},
         false,
         {"+Return +Space", "-Return"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Frames(c.events, c.typing), c.frames) << c.what;
}
