#include "tests/scene/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace scenetest;

namespace {

// A recognisable floor colour: no stone or tube material looks like it.
constexpr float floorR = 0.1f, floorG = 0.8f, floorB = 0.4f;

bool IsFloorColour(const Rgba& c) {
    for (float k : {1.0f, 0.3f}) {
        if (std::fabs(c[0] - floorR * k) < 1e-5f && std::fabs(c[1] - floorG * k) < 1e-5f &&
            std::fabs(c[2] - floorB * k) < 1e-5f)
            return true;
    }
    return false;
}

// The depth a perspective projection with near 0.01 and far 10000 gives.
float PerspectiveDepth(double viewDepth) {
    const double nearPlane = 0.01, farPlane = 10000.0;
    const double a = -(farPlane + nearPlane) / (farPlane - nearPlane);
    const double b = -2.0 * farPlane * nearPlane / (farPlane - nearPlane);
    return static_cast<float>(0.5 * (-a * viewDepth + b) / viewDepth + 0.5);
}

class SceneGeometry : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (HasFatalFailure()) return;
        Prepare(5, 3);
        program().Pass(PassGeometry);
        program().Set(loc::doTemporalAA, 0.0f);
        program().Set(loc::floorColor, floorR, floorG, floorB);
        target().Clear({-1, -1, -1, -1});
    }
};

struct GroundCase {
    const char* name;
    float x, z;
    Rgba colour;
};

}  // namespace

TEST_F(SceneGeometry, GroundSeenFromAboveShowsItsRoadsAtTheRightDepth) {
    const float angle = 3.5f / 45.0f;  // 3.5 units along the ring road's centre line
    const GroundCase cases[] = {
        {"straight road, between dashes", 100.0f, 2.0f, {floorR * 0.3f, floorG * 0.3f, floorB * 0.3f, 50}},
        {"straight road, on a dash", 103.0f, 0.0f, {0.5f, 0.5f, 0.5f, 50}},
        {"beside the road", 100.0f, 20.0f, {floorR, floorG, floorB, 50}},
        {"ring road, on a dash", 45.0f * std::cos(angle), 45.0f * std::sin(angle), {0.5f, 0.5f, 0.5f, 50}},
        {"ring road, between dashes", 45.0f, 0.0f, {floorR * 0.3f, floorG * 0.3f, floorB * 0.3f, 50}},
    };
    for (const GroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        program().Camera({c.x, 50, c.z}, {0, -1, 0}, {0, 0, -1}, 10);
        target().Draw(program().id());
        const Rgba colour = target().ReadPixel(0, 2, 1);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(colour[i], c.colour[i], 1e-4f) << i;
        const Rgba normal = target().ReadPixel(3, 2, 1);
        EXPECT_EQ(normal[0], 0.0f);
        EXPECT_EQ(normal[1], 1.0f);
        EXPECT_EQ(normal[2], 0.0f);
        EXPECT_NEAR(target().ReadDepth(2, 1), PerspectiveDepth(50.0), 1e-6f);
    }
}

TEST_F(SceneGeometry, RayLookingUpNeverReportsTheGround) {
    struct Case {
        const char* name;
        float dirY;
        float groundplaneOnly;
        float drawDistance;
    };
    // A draw distance beyond the "no limit" value makes a miss land exactly
    // on the ground's "no hit" distance, which must still not count.
    const Case cases[] = {
        {"up, defaults", 1.0f, 0.0f, 10000.0f},
        {"up, far draw distance", 1.0f, 0.0f, 1e9f},
        {"level, far draw distance", 0.0f, 0.0f, 1e9f},
        {"up, ground only", 1.0f, 1.0f, 1e9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program().Set(loc::groundplaneOnly, c.groundplaneOnly);
        program().Set(loc::drawDistance, c.drawDistance);
        const float horizontal = std::sqrt(1.0f - c.dirY * c.dirY);
        program().Camera({100, 50, 2}, {horizontal, c.dirY, 0}, {-c.dirY, horizontal, 0}, 10);
        target().Clear({-1, -1, -1, -1});
        target().Draw(program().id());
        // The centre row looks exactly along the camera direction.
        for (int x = 0; x < target().width(); ++x) {
            const Rgba colour = target().ReadPixel(0, x, 1);
            EXPECT_FALSE(IsFloorColour(colour)) << x << " " << colour[0] << " " << colour[1] << " " << colour[2] << " " << colour[3];
            if (c.drawDistance == 10000.0f) {
                EXPECT_EQ(colour, (Rgba{0, 0, 0, c.drawDistance})) << x;
            }
        }
    }
}

TEST_F(SceneGeometry, MissStoresTheDrawDistanceAndItsDepth) {
    program().Camera({100, 50, 2}, {0, 1, 0}, {1, 0, 0}, 60);
    target().Draw(program().id());
    for (int y = 0; y < target().height(); ++y) {
        for (int x = 0; x < target().width(); ++x) {
            EXPECT_EQ(target().ReadPixel(0, x, y), (Rgba{0, 0, 0, 10000}));
            EXPECT_NEAR(target().ReadDepth(x, y), PerspectiveDepth(10000.0), 1e-6f);
        }
    }
}

TEST_F(SceneGeometry, FieldHitWritesAUnitNormalFacingTheViewer) {
    // The central block's end wall at z = 30, seen head on from 10 units.
    // Refinement settles where the field equals the pixel's cone radius,
    // which a narrow view keeps small.
    program().Camera({0, 5, 40}, {0, 0, -1}, {0, 1, 0}, 2);
    // Over-relaxed steps must land on the same wall as plain ones.
    for (float omega : {1.9f, 1.2f, 1.0f}) {
        program().Set(loc::sorOmega, omega);
        target().Draw(program().id());
        EXPECT_NEAR(target().ReadPixel(0, 2, 1)[3], 10.0f, 0.1f) << omega;
    }
    const Rgba colour = target().ReadPixel(0, 2, 1);
    const Rgba normal = target().ReadPixel(3, 2, 1);
    EXPECT_NEAR(normal[2], 1.0f, 1e-3f);
    const Rgba shading = target().ReadPixel(1, 2, 1);
    const float length = std::sqrt(shading[0] * shading[0] + shading[1] * shading[1] + shading[2] * shading[2]);
    EXPECT_NEAR(length, 1.0f, 0.1f);
    EXPECT_GT(shading[2], 0.0f);
    EXPECT_GE(shading[3], 0.0f);
    EXPECT_LE(shading[3], 1.0f);
    EXPECT_NEAR(target().ReadDepth(2, 1), PerspectiveDepth(colour[3]), 1e-6f);
}

TEST_F(SceneGeometry, FontPlaneIsHitOnlyWhereItsTextureIsBrighterThanHalf) {
    // A plane high above the city, facing +z, scaled to a 2 x 2 square.
    program().Set(loc::fontplaneEnabled, 1.0f);
    program().Set(loc::fontplanePos, 0.0f, 200.0f, 0.0f);
    program().Set(loc::fontplaneScale, 2.0f);
    program().Set(loc::fontplaneColor, 0.25f, 0.5f, 0.75f);
    struct Case {
        const char* name;
        float red;
        float x;
        bool hit;
    };
    const Case cases[] = {
        {"bright texel", 0.75f, 1.0f, true},
        {"texel at exactly one half", 0.5f, 1.0f, false},
        {"inside the scaled square", 0.75f, 1.9f, true},
        {"beyond the scaled square", 0.75f, 2.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target().SetInput(0, Rgba{c.red, c.red, c.red, 1});
        program().Camera({c.x, 201, 10}, {0, 0, -1}, {0, 1, 0}, 1);
        target().Draw(program().id());
        const Rgba colour = Centre(0);
        if (c.hit) {
            EXPECT_EQ(colour, (Rgba{0.25f, 0.5f, 0.75f, 10}));
            EXPECT_EQ(Centre(3), (Rgba{1, 0, 0, 0}));
        } else {
            EXPECT_EQ(colour, (Rgba{0, 0, 0, 10000}));
        }
    }
}

TEST_F(SceneGeometry, GlowingTubesLieAlongZAtBothSidesAndEmit) {
    struct Case {
        const char* name;
        float x, z;
        bool tube;
    };
    // Capsules of radius 0.5 and half-length 6 around (+-38, 22, z).
    const Case cases[] = {
        {"right tube, centre", 38.0f, 0.0f, true},
        {"left tube, near its end", -38.0f, 6.2f, true},
        {"beyond the tube's end", 38.0f, 7.0f, false},
        {"beside the tube", 39.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program().Camera({c.x, 50, c.z}, {0, -1, 0}, {0, 0, -1}, 1);
        target().Draw(program().id());
        const Rgba colour = Centre(0);
        const Rgba normalMetallic = Centre(1);
        const Rgba emission = Centre(2);
        if (c.tube) {
            const float top = 22.0f + std::sqrt(0.25f - std::pow(std::max(0.0f, std::fabs(c.z) - 6.0f), 2.0f));
            // Refinement stops where the field equals the pixel cone, about 0.08 here.
            EXPECT_NEAR(colour[3], 50.0f - top, 0.1f);
            EXPECT_EQ(colour[0], 0.0f);
            EXPECT_EQ(normalMetallic[3], 1.0f);
            EXPECT_EQ(emission, (Rgba{2000, 600, 20, 1}));
        } else {
            EXPECT_FLOAT_EQ(colour[3], 50.0f);  // the ground below
        }
    }
}

TEST_F(SceneGeometry, HousesAreShorterInTheThreeMiddleColumns) {
    struct Case {
        const char* name;
        float x, z;
        float distance;  // from 50 units up: 20 onto a roof, 50 onto the ground
    };
    // Mirrored cells 37 wide and 70 deep, with a cell edge at z = -70; a
    // house reaches 15 units (middle columns) or 25 units (the others) in
    // from that edge.
    const Case cases[] = {
        {"middle column, 10 units in", 0.0f, -60.0f, 20.0f},
        {"middle column, 20 units in", 0.0f, -50.0f, 50.0f},
        {"outer column, 20 units in", 74.0f, -50.0f, 20.0f},
        {"mirrored outer column, 20 units in", -74.0f, -50.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program().Camera({c.x, 50, c.z}, {0, -1, 0}, {0, 0, -1}, 1);
        target().Draw(program().id());
        EXPECT_NEAR(Centre(0)[3], c.distance, 0.1f);
    }
}

TEST_F(SceneGeometry, OrthographicRaysRunParallelToTheView) {
    // Straight down onto the ground from 50 units: perspective rays reach it
    // further out towards the edges, orthographic ones all at 50.
    program().Camera({100, 50, 20}, {0, -1, 0}, {0, 0, -1}, 40);
    program().Set(loc::orthoPerspective, 1.0f);
    target().Draw(program().id());
    for (const Rgba& pixel : target().Read(0)) EXPECT_FLOAT_EQ(pixel[3], 50.0f);
    program().Set(loc::orthoPerspective, 0.0f);
    target().Draw(program().id());
    EXPECT_GT(target().ReadPixel(0, 0, 0)[3], 51.0f);
    EXPECT_FLOAT_EQ(Centre(0)[3], 50.0f);
}
