#include "tests/scene/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scenetest;

namespace {

const Rgba marker = {7.0f, 7.0f, 7.0f, 7.0f};

using ScenePasses = SceneTest;

}  // namespace

TEST_F(ScenePasses, UnknownPassIndexWritesTransparentBlack) {
    Prepare(8, 6);
    for (float index : {0.0f, 3.0f, 4.0f, 4.9f, -1.0f}) {
        SCOPED_TRACE(index);
        target().Clear(marker);
        program().Set(loc::passIndex, index);
        target().Draw(program().id());
        for (const Rgba& pixel : target().Read(0)) EXPECT_EQ(pixel, (Rgba{0, 0, 0, 0}));
    }
}

TEST_F(ScenePasses, ClipWindowKeepsWhatTheTargetHeldOutside) {
    Prepare(16, 4);
    program().Pass(PassNone);
    program().Set(loc::clipCorner1, 0.25f, 0.0f);
    program().Set(loc::clipCorner2, 0.75f, 1.0f);
    target().Clear(marker);
    target().Draw(program().id());
    const auto pixels = target().Read(0);
    for (int y = 0; y < target().height(); ++y) {
        for (int x = 0; x < target().width(); ++x) {
            const bool inside = x >= 4 && x < 12;
            EXPECT_EQ(pixels[y * target().width() + x], inside ? (Rgba{0, 0, 0, 0}) : marker) << x << "," << y;
        }
    }
}

TEST_F(ScenePasses, BoostWritesOnlyAnEstimatedDistance) {
    Prepare(6, 4);
    program().Pass(PassBoost);
    target().Clear(marker);

    // Straight up from above the city nothing is ever close: the cone runs
    // out to the draw distance.
    program().Camera({100, 50, 2}, {0, 1, 0}, {0, 0, 1}, 60);
    target().Draw(program().id());
    for (const Rgba& pixel : target().Read(0)) {
        EXPECT_EQ(pixel[0], 0.0f);
        EXPECT_EQ(pixel[1], 0.0f);
        EXPECT_EQ(pixel[2], 0.0f);
        EXPECT_FLOAT_EQ(pixel[3], 10000.0f);
    }

    // Facing the central block's end wall 10 units away, the estimate stops
    // in front of the wall and not before the cone's own width.
    program().Camera({0, 5, 40}, {0, 0, -1}, {0, 1, 0}, 10);
    target().Draw(program().id());
    for (const Rgba& pixel : target().Read(0)) {
        EXPECT_GT(pixel[3], 1.0f);
        EXPECT_LE(pixel[3], 10.1f);
    }
}
