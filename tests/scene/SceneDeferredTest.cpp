#include "tests/scene/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace scenetest;

namespace {

using Vec3 = std::array<float, 3>;

Vec3 Normalized(Vec3 v) {
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / l, v[1] / l, v[2] / l};
}

Vec3 Cross(Vec3 a, Vec3 b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// An up vector orthonormal to `dir`, as the camera node supplies.
Vec3 UpFor(Vec3 dir) {
    const Vec3 right = Normalized(Cross(dir, {0, 1, 0}));
    return Cross(right, dir);
}

float Saturate(float x) { return std::clamp(x, 0.0f, 1.0f); }

// The false-colour ramp of the distance view.
Vec3 Fusion(float x) {
    const float t = Saturate(x);
    const float pi = 3.14159265f;
    return {Saturate(std::sqrt(t)), Saturate(t * t * t),
            Saturate(std::max(std::sin(pi * 1.75f * t), std::pow(t, 12.0f)))};
}

Vec3 FusionHdr(float x) {
    const float t = Saturate(x);
    const Vec3 f = Fusion(std::sqrt(t));
    return {f[0] * (0.5f + 2 * t), f[1] * (0.5f + 2 * t), f[2] * (0.5f + 2 * t)};
}

class SceneDeferred : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (HasFatalFailure()) return;
        Prepare(width, height);
        program().Pass(PassDeferred);
        program().Set(loc::doTemporalAA, 0.0f);
        target().Clear({-1, -1, -1, -1});
    }

    // A background pixel everywhere: the stored distance is the draw distance.
    void AllBackground() {
        target().SetInput(1, Rgba{0.25f, 0.5f, 0.75f, 10000.0f});
        target().SetInput(2, Rgba{0, 1, 0, 0});
        target().SetInput(3, Rgba{0, 0, 0, 0.5f});
    }

    // No fog: 0.3 to this power is far below the smallest float.
    void NoFog() { program().Set(loc::airClarity, 1000.0f); }

    static constexpr int width = 5;
    static constexpr int height = 5;
};

}  // namespace

TEST_F(SceneDeferred, DebugViewsShowTheStoredTexelOrTheBandedDistance) {
    std::vector<Rgba> colourDepth;
    for (int i = 0; i < width * height; ++i) colourDepth.push_back({0.1f * i, 0.2f, -0.3f, 0.013f * i});
    target().SetInput(1, colourDepth);
    program().Set(loc::drawDistance, 0.5f);

    for (float mode : {2.0f, 3.5f, 4.0f, 9.0f}) {
        SCOPED_TRACE(mode);
        program().Set(loc::debugMode, mode);
        target().Draw(program().id());
        EXPECT_EQ(target().Read(0), colourDepth);
    }

    for (float mode : {8.0f, 8.7f}) {
        SCOPED_TRACE(mode);
        program().Set(loc::debugMode, mode);
        target().Draw(program().id());
        const auto pixels = target().Read(0);
        for (int i = 0; i < width * height; ++i) {
            const float distance = colourDepth[i][3];
            const float band = 1 + 0.5f * std::sin(distance * 2 * 3.14159265f * 10);
            const Vec3 ramp = FusionHdr(std::log2(1 + distance / 0.5f));
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixels[i][c], ramp[c] * band * band, 1e-4f) << i << " " << c;
            EXPECT_EQ(pixels[i][3], 0.0f);
        }
    }
}

TEST_F(SceneDeferred, PixelAtTheDrawDistanceShowsSkyThenFog) {
    AllBackground();
    // Sun on the horizon, so the zenith is 90 degrees from it.
    program().Set(loc::sunPeriod, 0.0f);
    program().Set(loc::sunTilt, 0.0f);
    program().Camera({0, 10, 0}, {0, 1, 0}, {0, 0, -1}, 30);
    NoFog();
    target().Draw(program().id());
    const Rgba zenith = Centre(0);

    // The sky model at the zenith with the text's coefficients: cos(theta) = 1,
    // cos(gamma) = 0, gamma = pi / 2.
    const Vec3 a = {0.82f, 0.82f, 0.7f}, b = {0.78f, 0.75f, 0.52f}, c = {0.6f, 0.55f, 0.1f};
    const Vec3 d = {0.7f, 0.45f, 0.47f}, e = {0.2f, 0.3f, 0.95f}, g = {0.250f, 0.142f, 0.033f};
    const Vec3 h = {0.4f, 0.07f, 0.08f}, i = {0.684f, 0.682f, 0.673f};
    const double gamma = std::acos(0.0);
    for (int k = 0; k < 3; ++k) {
        const double hk = 3 * (1 - h[k]);
        const double chi = 1 / std::pow(1 + hk * hk, 1.5);
        const double value = (1 + (a[k] - 2) * std::exp((b[k] - 1) / 1.01)) *
                             (2 * c[k] - 1 + 2 * d[k] * std::exp((3 * e[k] - 3) * gamma) + g[k] * chi + i[k]);
        EXPECT_NEAR(zenith[k], std::pow(value, 2.2), 2e-3 * std::pow(value, 2.2)) << k;
    }
    EXPECT_EQ(zenith[3], 10000.0f);
    EXPECT_EQ(Centre(1), (Rgba{0, 0, 0, 0}));

    // Below the horizon the light probe is black, so only fog remains there;
    // with the default clarity the fog takes exp(-10000 * 0.3^10) of the sky.
    program().Set(loc::airClarity, 10.0f);
    program().Set(loc::fogColor, 1.0f, 2.0f, 3.0f);
    target().Draw(program().id());
    const double keep = std::exp(-10000.0 * std::pow(0.3, 10.0));
    const Rgba fogged = Centre(0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(fogged[k], (k + 1) * (1 - keep) + zenith[k] * keep, 1e-4) << k;

    program().Camera({0, 10, 0}, {0, -1, 0}, {0, 0, -1}, 30);
    target().Draw(program().id());
    const Rgba ground = Centre(0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(ground[k], (k + 1) * (1 - keep), 1e-4) << k;
}

TEST_F(SceneDeferred, CloudsBelowTheHorizonLeaveThePlainSky) {
    // The cloud blend is only defined above the horizon; below it the dome
    // must equal the cloudless one, and stay finite.
    AllBackground();
    NoFog();
    program().Set(loc::useSkydome, 1.0f);
    const Vec3 down = Normalized({1, -0.5f, 0});
    program().Camera({0, 10, 0}, down, UpFor(down), 30);
    program().Set(loc::cloudStrength, 0.0f);
    target().Draw(program().id());
    const auto plain = target().Read(0);
    program().Set(loc::cloudStrength, 1.0f);
    target().Draw(program().id());
    const auto clouded = target().Read(0);
    for (int p = 0; p < width * height; ++p) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(std::isfinite(clouded[p][k]));
            EXPECT_NEAR(clouded[p][k], plain[p][k], 1e-6f + 1e-5f * plain[p][k]) << p << " " << k;
        }
    }
}

TEST_F(SceneDeferred, SunDiscMarksTheSunDirection) {
    AllBackground();
    NoFog();
    program().Set(loc::useSkydome, 1.0f);
    program().Set(loc::cloudStrength, 0.0f);
    // A 4 degree disc: wide enough for two-digit directions, far narrower
    // than the 15 degrees between pixels.
    program().Set(loc::sunSizeDegrees, 4.0f);
    struct Case {
        const char* name;
        float period, tilt, south;
        Vec3 sun;
    };
    const Case cases[] = {
        {"initial angles", 0.8f, -0.5f, 0.0f, Normalized({-0.70f, 0.63f, -0.34f})},
        {"all angles zero", 0.0f, 0.0f, 0.0f, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program().Set(loc::sunPeriod, c.period);
        program().Set(loc::sunTilt, c.tilt);
        program().Set(loc::sunSouth, c.south);
        program().Camera({0, 10, 0}, c.sun, UpFor(c.sun), 75);
        program().Set(loc::nebulaEnable, 0.0f);
        target().Draw(program().id());
        const auto pixels = target().Read(0);
        for (int p = 0; p < width * height; ++p) {
            const bool centre = p == (height / 2) * width + width / 2;
            EXPECT_EQ(pixels[p][0] > 80000.0f, centre) << p << " " << pixels[p][0];
        }
        // The nebula replaces the whole sky dome, sun included.
        program().Set(loc::nebulaEnable, 1.0f);
        target().Draw(program().id());
        EXPECT_LT(Centre(0)[0], 1000.0f);
    }
}

TEST_F(SceneDeferred, MetalsHaveNoDiffuseAndDielectricsNoSpecular) {
    // A wall facing the sun on the horizon, far from every point and tube
    // light, lit by the sun alone.
    program().Set(loc::sunPeriod, 0.0f);
    program().Set(loc::sunTilt, 0.0f);
    NoFog();
    program().Set(loc::fogColor, 0.0f, 0.0f, 0.0f);
    target().SetInput(2, Rgba{-1, 0, 0, 0});  // normal towards the sun; metallic set per case
    target().ClearInput(4);

    struct Case {
        const char* name;
        float viewY;     // sign of the view's vertical direction: the mirror ray goes the other way
        float colour;
        float metallic;
        float minimum;   // bounds of output 0 rgb
        float maximum;
        bool environment;  // whether the sky may appear in output 1
    };
    const Case cases[] = {
        // Mirror ray into the black ground: a metal only has the sun's
        // narrow highlight, far off this view, where diffuse would give ~127.
        {"metal, mirror ray down", -1, 0.5f, 1, 0.0f, 1.0f, false},
        {"dielectric, mirror ray down", -1, 0.5f, 0, 50.0f, 1000.0f, false},
        // Mirror ray into the sky: a black dielectric reflects nothing at all.
        {"black dielectric, mirror ray up", 1, 0.0f, 0, 0.0f, 0.0f, false},
        {"metal, mirror ray up", 1, 1.0f, 1, 0.0f, 1000.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 dir = Normalized({1, c.viewY, 0});
        program().Camera({-5000, 5000, 0}, dir, UpFor(dir), 10);
        target().SetInput(1, Rgba{c.colour, c.colour, c.colour, 10.0f});
        target().SetInput(2, Rgba{-1, 0, 0, c.metallic});
        target().SetInput(3, Rgba{0, 0, 0, 0.0f});
        target().Draw(program().id());
        const Rgba lit = Centre(0);
        const Rgba environment = Centre(1);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(lit[k], c.minimum) << k;
            EXPECT_LE(lit[k], c.maximum) << k;
            if (c.environment) {
                EXPECT_GT(environment[k], 0.0f) << k;
            } else {
                EXPECT_EQ(environment[k], 0.0f) << k;
            }
        }
        EXPECT_EQ(lit[3], 10.0f);
        EXPECT_EQ(environment[3], 0.0f);
    }
}
