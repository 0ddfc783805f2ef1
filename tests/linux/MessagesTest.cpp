/*
 * Checks how the Linux player pumps SDL events one at a time: other keys are dispatched and
 * swallowed, Escape turns every later pump into Quit, and a quit or window-close event ends the
 * process with code 0. Events are pushed after draining what SDL queued itself.
 */
#include "platform/Platform.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void PushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    // Records a fatal failure, which ends only this helper, if SDL refuses the event.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

SDL_Event QuitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

SDL_Event WindowCloseEvent() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return event;
}

// Drains what the system queued on its own, so the pushed events come next.
void DrainQueue() {
    SDL_Event ignored;
    while (SDL_PollEvent(&ignored)) {
    }
}

}  // namespace

// One test: once Escape has been seen, the end stays asked for.
TEST(Messages, OtherKeysAreSwallowedAndEscapeEndsTheShowOnTheNextTurn) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    DrainQueue();
    EXPECT_EQ(platform::PumpOneMessage(), platform::PumpResult::NoMessage);
    for (SDL_Keycode key : {SDLK_a, SDLK_SPACE, SDLK_RETURN, SDLK_F4, SDLK_q}) {
        PushKey(key);
        EXPECT_EQ(platform::PumpOneMessage(), platform::PumpResult::Dispatched) << key;
        EXPECT_EQ(platform::PumpOneMessage(), platform::PumpResult::NoMessage) << key;
    }
    PushKey(SDLK_ESCAPE);
    // Escape is dispatched on its own turn; the next pump reports Quit though a key is still
    // queued, and keeps doing so.
    PushKey(SDLK_a);
    EXPECT_EQ(platform::PumpOneMessage(), platform::PumpResult::Dispatched);
    EXPECT_EQ(platform::PumpOneMessage(), platform::PumpResult::Quit);
    EXPECT_EQ(platform::PumpOneMessage(), platform::PumpResult::Quit);
}

TEST(MessagesDeathTest, ClosingTheWindowEndsTheProcessAtOnceWithCodeZero) {
    // The threadsafe style runs each child by executing the test program again rather than by a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (SDL_Event (*make)() : {QuitEvent, WindowCloseEvent}) {
        EXPECT_EXIT(
            {
                SDL_InitSubSystem(SDL_INIT_EVENTS);
                DrainQueue();
                SDL_Event event = make();
                SDL_PushEvent(&event);
                platform::PumpOneMessage();
                std::_Exit(3);  // reached only if the close was not acted on
            },
            testing::ExitedWithCode(0), "");
    }
}
