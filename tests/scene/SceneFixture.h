#pragma once
// Draws the scene program's passes into a tiny float G-buffer with raw GL, so
// the tests see exactly what the fragment stage writes.
#include "render/GlEntryTable.h"
#include "tests/shaders/ShaderTestRig.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

constexpr int PassNone = 0;
constexpr int PassBoost = 1;
constexpr int PassGeometry = 2;
constexpr int PassDeferred = 5;

using Rgba = std::array<float, 4>;

// Uniform locations of the scene program that the tests write.
namespace loc {
constexpr int camPos = 1, camDir = 2, camUp = 3, camFov = 4;
constexpr int clipCorner1 = 777, clipCorner2 = 778, passIndex = 1023;
constexpr int debugMode = 24, airClarity = 19, fogColor = 27, cubemapMultiplier = 30, useSkydome = 34;
constexpr int drawDistance = 11, sorOmega = 14, groundplaneOnly = 42, orthoPerspective = 44, doTemporalAA = 39;
constexpr int cloudStrength = 665, sunSouth = 660, sunTilt = 661, sunPeriod = 662, sunColor = 663;
constexpr int sunStrength = 664, sunSizeDegrees = 667, nebulaEnable = 570;
constexpr int lightColor = 202, floorColor = 205, pixelSize = 1000;
constexpr int fontplanePos = 892, fontplaneScale = 894, fontplaneColor = 896, fontplaneEnabled = 897;
}  // namespace loc

constexpr int SceneProgramIndex = 10;

// The scene's fragment text as the engine compiles it.
const char* SceneFragmentText();

// A width x height target with four RGBA32F colour textures and a 32-bit
// depth texture, plus four G-buffer input textures for the DEFERRED pass.
class SceneTarget {
public:
    SceneTarget(int width, int height);
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    int width() const { return target_.width; }
    int height() const { return target_.height; }

    // Fills every colour output with `value` and the depth with `depth`.
    void Clear(const Rgba& value, float depth = 1.0f);
    // Uploads one G-buffer input (unit 1..4) with the same texel everywhere,
    // or with the given per-pixel texels (row-major from the bottom row).
    void SetInput(int unit, const Rgba& texel);
    void SetInput(int unit, const std::vector<Rgba>& texels);
    // Leaves a unit without a texture, as the Project's fourth input is.
    void ClearInput(int unit);

    // Draws the program once over the whole target; uniforms must be set.
    void Draw(GLuint program);

    std::vector<Rgba> Read(int output) const;
    Rgba ReadPixel(int output, int x, int y) const;
    float ReadDepth(int x, int y) const;

private:
    TestTarget target_;
    GLuint vertexArray_ = 0;
    std::array<GLuint, 5> inputs_{};
};

// The scene program with uniform helpers keyed by explicit location.
class SceneProgram {
public:
    // The library's scene program, or the fullscreen stage with another
    // fragment text.
    SceneProgram();
    explicit SceneProgram(const char* fragmentText);
    ~SceneProgram();
    SceneProgram(const SceneProgram&) = delete;
    SceneProgram& operator=(const SceneProgram&) = delete;

    GLuint id() const { return program_; }
    const std::string& log() const { return log_; }

    void Set(int location, float x);
    void Set(int location, float x, float y);
    void Set(int location, float x, float y, float z);
    void Set(int location, float x, float y, float z, float w);

    // Camera at `pos` looking along `dir` with `up`; pixelSize from the target.
    void Camera(const std::array<float, 3>& pos, const std::array<float, 3>& dir, const std::array<float, 3>& up,
                float fovDegrees);
    void PixelSize(const SceneTarget& target);
    void Pass(int index);

    // Puts every uniform back to the value it had when the program was
    // linked, so that a program shared by tests is as good as a fresh one.
    void RestoreLinkedUniforms();

private:
    struct UniformValue {
        GLint location;
        GLenum type;
        std::array<GLfloat, 16> floats;
        std::array<GLint, 16> ints;
    };
    void RememberLinkedUniforms();

    GLuint program_ = 0;
    std::string log_;
    std::vector<UniformValue> linked_;
};

// Base of the scene tests: a GL context, the scene program with the uniform
// values it had when linked (so none leaks from one test into another) and
// a target of the size a test asks for. Linking the program takes seconds
// on a software renderer, so the tests of one process share it.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Makes the target and writes its pixel size; odd sizes put a pixel
    // centre exactly on the view axis.
    void Prepare(int width, int height);

    SceneTarget& target() { return *targetStorage; }
    SceneProgram& program() { return *programStorage; }
    Rgba Centre(int output) { return target().ReadPixel(output, target().width() / 2, target().height() / 2); }

    std::unique_ptr<SceneTarget> targetStorage;
    SceneProgram* programStorage = nullptr;
};

}  // namespace scenetest
