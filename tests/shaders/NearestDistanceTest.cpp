#include "shaders/ShaderLibrary.h"
#include "tests/shaders/ShaderTestRig.h"
#include "tests/support/GlTestContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

// The nearest-distance piece, driven alone by a probe stage that writes what
// it picks: the distance and the chosen tap's offset in texels. Temporal
// anti-aliasing and motion blur both include it, so the border, where taps
// fall off the picture, is tested once for both.
namespace {

std::string Piece() {
    std::ifstream file(ZELVANE_SOURCE_DIR "/shaders/nearest_distance.glsl", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

const char* StageText(const char* file) {
    for (int i = 0; i < ShaderStageCount; ++i)
        if (std::strcmp(ShaderStageFiles[i], file) == 0) return ShaderStageTexts[i];
    return nullptr;
}

std::string ProbeStage(const std::string& piece) {
    return "#version 430\n"
           "layout (binding=0) uniform sampler2D colorDepth;\n"
           "layout (location=1000) uniform vec2 pixelSize;\n"
           "in vec2 texcoord;\n"
           "layout (location=0) out vec4 out0;\n" +
           piece +
           "void main() {\n"
           "    vec2 offset;\n"
           "    float depth = nearestDistance(colorDepth, texcoord, pixelSize, offset);\n"
           "    out0 = vec4(depth, offset / pixelSize, 0.0);\n"
           "}\n";
}

}  // namespace

using NearestDistance = ShaderProgramTest;

TEST_F(NearestDistance, BothProgramsRunThePieceAsWritten) {
    const std::string piece = Piece();
    ASSERT_NE(piece.find("float nearestDistance("), std::string::npos);
    for (const char* file : {"temporal_aa.frag", "motion_blur.frag"}) {
        const char* text = StageText(file);
        ASSERT_NE(text, nullptr) << file;
        EXPECT_NE(std::string(text).find(piece), std::string::npos) << file;
    }
}

// Taps beyond the border fold back as the targets' mirrored repeat does: -1
// reads 0, -2 reads 1, size reads size - 1, size + 1 reads size - 2. In a
// small odd picture nearly every pixel has taps beyond a border, and distances
// that differ from their neighbours' show a tap a texel off or the wrong tap
// chosen.
TEST_F(NearestDistance, TapsBeyondTheBorderFoldBackOntoThePicture) {
    ASSERT_TRUE(RequireGlContext());
    constexpr int width = 7, height = 5;
    auto distance = [](int x, int y) { return 50.0f + static_cast<float>((x * 13 + y * 29) % 37); };
    std::vector<float> picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.insert(picture.end(), {0.0f, 0.0f, 0.0f, distance(x, y)});

    std::string log;
    const std::string probe = ProbeStage(Piece());
    program = LinkStages({{GL_VERTEX_SHADER, StageText("fullscreen.vert")}, {GL_FRAGMENT_SHADER, probe.c_str()}}, log);
    ASSERT_NE(program, 0u) << log;
    glUseProgram(program);
    Input(0, MakeTexture(width, height, picture));
    glUniform2f(1000, 1.0f / width, 1.0f / height);
    TestTarget target(width, height, 1);
    DrawFullscreen(target, program);
    const auto result = target.Read(0);

    auto fold = [](int p, int size) { return p < 0 ? -p - 1 : p >= size ? 2 * size - p - 1 : p; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float nearest = distance(x, y);
            int offsetX = 0, offsetY = 0;
            for (int dy : {-2, 2}) {
                for (int dx : {-2, 2}) {
                    const float tap = distance(fold(x + dx, width), fold(y + dy, height));
                    if (tap < nearest) {
                        nearest = tap;
                        offsetX = dx;
                        offsetY = dy;
                    }
                }
            }
            const Texel got = TexelAt(result, width, x, y);
            EXPECT_EQ(got.r, nearest) << "pixel " << x << ", " << y;
            EXPECT_NEAR(got.g, offsetX, 1e-3) << "pixel " << x << ", " << y;
            EXPECT_NEAR(got.b, offsetY, 1e-3) << "pixel " << x << ", " << y;
        }
    }
}
