// The studio's frames at rest and at play: every way of coming to rest
// shows a quick frame at once and then exactly the capture tool's warm-up
// (the frames 3, 2, 1 steps early, unseen) before the still; on a graph made
// anew nothing is shown before that warm-up.
#include "tools/studio/FramePlan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int Warmup = 3;

// One letter per frame: q shown at the position (quick, or playing), s the still, a digit an unseen
// warm-up frame that many steps early, with * where the graph starts afresh.
std::string Letter(const FramePlan::Frame& frame) {
    std::string letter = frame.startAfresh ? "*" : "";
    if (!frame.shown) return letter + std::to_string(frame.stepsEarly);
    if (frame.stepsEarly != 0) return letter + "?";
    return letter + (frame.still ? "s" : "q");
}

// Draws `count` frames at rest.
std::string Draw(FramePlan& plan, int count) {
    std::string frames;
    while (count-- > 0) frames += Letter(plan.Next(false));
    return frames;
}

// Draws frames while the plan asks for them (at most `limit`).
std::string DrawUntilIdle(FramePlan& plan, int limit = 20) {
    std::string frames;
    while (!plan.idle() && limit-- > 0) frames += Letter(plan.Next(false));
    return frames;
}

}  // namespace

TEST(FramePlan, EveryWayToRestShowsAQuickFrameThenTheWarmupThenTheStill) {
    struct Case {
        const char* name;
        void (*events)(FramePlan&);
        const char* frames;
    };
    const Case cases[] = {
        {"nothing happened", [](FramePlan&) {}, ""},
        {"a redraw (a key, the mouse, a window event)", [](FramePlan& plan) { plan.Redraw(); }, "q*321s"},
        {"a jump: redraw and unsettle", [](FramePlan& plan) { plan.Redraw(); plan.Unsettle(); }, "q*321s"},
        {"unsettled the other way round", [](FramePlan& plan) { plan.Unsettle(); plan.Redraw(); }, "q*321s"},
        // Nothing on screen changed: no quick frame is owed.
        {"unsettled alone", [](FramePlan& plan) { plan.Unsettle(); }, "*321s"},
        // A graph made anew has no past: nothing is shown on it before its
        // warm-up, whatever redraws come with it (a save reports itself with one).
        {"a new graph", [](FramePlan& plan) { plan.NewGraph(); }, "*321s"},
        {"a new graph and a redraw", [](FramePlan& plan) { plan.NewGraph(); plan.Redraw(); }, "*321s"},
        {"a redraw and a new graph", [](FramePlan& plan) { plan.Redraw(); plan.NewGraph(); }, "*321s"},
        {"a new graph and a jump", [](FramePlan& plan) { plan.NewGraph(); plan.Redraw(); plan.Unsettle(); },
         "*321s"},
    };
    for (const Case& c : cases) {
        FramePlan plan(Warmup);
        EXPECT_EQ(DrawUntilIdle(plan), "q*321s") << "the start";
        c.events(plan);
        EXPECT_EQ(DrawUntilIdle(plan), c.frames) << c.name;
        EXPECT_EQ(plan.state(), FramePlan::State::Still) << c.name;
    }
}

TEST(FramePlan, InputDuringTheWarmupStartsItAgainAfterAQuickFrame) {
    FramePlan plan(Warmup);
    EXPECT_EQ(Draw(plan, 2), "q*3");
    ASSERT_TRUE(plan.warmingUp());
    // A window event changes nothing: the warm-up ends in a shown frame anyway.
    plan.Redraw();
    EXPECT_EQ(Letter(plan.Next(false)), "2");
    // A key does: the still in hand no longer holds.
    plan.Redraw();
    plan.Unsettle();
    EXPECT_EQ(DrawUntilIdle(plan), "q*321s");

    // Once the warm-up is drawn a redraw is answered by the still itself;
    // input that unsettles it starts over.
    for (const bool unsettle : {false, true}) {
        plan.Redraw();
        EXPECT_EQ(Draw(plan, 4), "q*321");
        EXPECT_FALSE(plan.warmingUp());
        EXPECT_EQ(plan.state(), FramePlan::State::StillDue);
        plan.Redraw();
        if (unsettle) plan.Unsettle();
        EXPECT_EQ(DrawUntilIdle(plan), unsettle ? "q*321s" : "s");
    }
}

TEST(FramePlan, PlayingShowsEveryFrameAndStoppingComesToRestAgain) {
    FramePlan plan(Warmup);
    EXPECT_EQ(Draw(plan, 2), "q*3");
    // Play while warming up: the warm-up is dropped, every frame is shown.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Letter(plan.Next(true)), "q") << "shown at the clock";
    EXPECT_EQ(plan.state(), FramePlan::State::Playing);
    EXPECT_FALSE(plan.idle());
    // Redraws and jumps while playing are answered by the frames that play.
    plan.Redraw();
    plan.Unsettle();
    EXPECT_EQ(plan.state(), FramePlan::State::Playing);
    // A pause: a quick frame, then the warm-up and the still.
    plan.Redraw();
    plan.Unsettle();
    EXPECT_EQ(DrawUntilIdle(plan), "q*321s");
}

TEST(FramePlan, WithoutWarmupTheFreshStartIsTheStill) {
    FramePlan plan(0);
    EXPECT_EQ(DrawUntilIdle(plan), "q*s");
}

TEST(FramePlan, AGraphMadeAnewDuringTheWarmupWarmsUpAgain) {
    // Made anew while warming up or with the still due: that warm-up was on
    // the old graph, so it starts again on the new one.
    for (int drawn : {1, 2, 4}) {
        FramePlan plan(Warmup);
        EXPECT_EQ(DrawUntilIdle(plan), "q*321s");
        plan.Redraw();
        Draw(plan, drawn);
        plan.NewGraph();
        EXPECT_EQ(DrawUntilIdle(plan), "*321s") << "made anew after " << drawn << " frames";
    }
    // Once the new graph has begun its warm-up, input answers with a quick
    // frame on it as before.
    FramePlan plan(Warmup);
    EXPECT_EQ(DrawUntilIdle(plan), "q*321s");
    plan.NewGraph();
    EXPECT_EQ(Draw(plan, 2), "*32");
    plan.Redraw();
    plan.Unsettle();
    EXPECT_EQ(DrawUntilIdle(plan), "q*321s");
}

TEST(FramePlan, PlayingOnANewGraphDrawsAFrameForItsPastFirst) {
    FramePlan plan(Warmup);
    EXPECT_EQ(Letter(plan.Next(true)), "q");
    plan.NewGraph();
    std::string frames;
    for (int frame = 0; frame < 3; ++frame) frames += Letter(plan.Next(true));
    EXPECT_EQ(frames, "1qq");
}
