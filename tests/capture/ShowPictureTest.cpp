// Frames of the show itself, as the tool writes them.
#include "tests/capture/CaptureToolFixture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct PictureStats {
    int width = 0, height = 0;
    double deviation = 0.0;  // of the luminance, in 8-bit steps
    int distinctLevels = 0;
};

PictureStats MeasurePng(const fs::path& path) {
    PictureStats stats;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.string().c_str(), &stats.width, &stats.height, &channels, 3);
    if (!pixels) return stats;
    size_t count = static_cast<size_t>(stats.width) * stats.height;
    double sum = 0.0, squares = 0.0;
    bool seen[256] = {};
    for (size_t i = 0; i < count; ++i) {
        int luminance = (pixels[i * 3] * 2 + pixels[i * 3 + 1] * 5 + pixels[i * 3 + 2]) / 8;
        sum += luminance;
        squares += static_cast<double>(luminance) * luminance;
        seen[luminance] = true;
    }
    stbi_image_free(pixels);
    double mean = sum / count;
    stats.deviation = std::sqrt(std::max(0.0, squares / count - mean * mean));
    stats.distinctLevels = static_cast<int>(std::count(std::begin(seen), std::end(seen), true));
    return stats;
}

// Mean absolute difference of two PNGs of one size, per 8-bit channel value;
// negative when they cannot be compared.
double MeanDifference(const fs::path& a, const fs::path& b) {
    int widths[2], heights[2], channels = 0;
    unsigned char* first = stbi_load(a.string().c_str(), &widths[0], &heights[0], &channels, 3);
    unsigned char* second = stbi_load(b.string().c_str(), &widths[1], &heights[1], &channels, 3);
    double mean = -1.0;
    if (first && second && widths[0] == widths[1] && heights[0] == heights[1]) {
        size_t count = static_cast<size_t>(widths[0]) * heights[0] * 3;
        double sum = 0.0;
        for (size_t i = 0; i < count; ++i) sum += std::abs(int{first[i]} - int{second[i]});
        mean = sum / static_cast<double>(count);
    }
    stbi_image_free(first);
    stbi_image_free(second);
    return mean;
}

}  // namespace

TEST_F(CaptureTool, ShowStartAndMidShowRenderPictures) {
    for (const char* beat : {"0", "100"}) {
        std::string name = std::string("beat") + beat + ".png";
        ToolResult result =
            Run(std::string("--beat ") + beat + " --warmup 0 --size 320x240 --scale 0.25 --out " + name + ShowRoot());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err.find("GL error"), std::string::npos) << result.err;
        PictureStats stats = MeasurePng(dir_ / name);
        EXPECT_EQ(stats.width, 320);
        EXPECT_EQ(stats.height, 240);
        EXPECT_GT(stats.deviation, 2.0) << "beat " << beat;
        EXPECT_GT(stats.distinctLevels, 16) << "beat " << beat;
    }
}

TEST_F(CaptureTool, SameFrameTwiceGivesIdenticalFiles) {
    for (const char* name : {"first.png", "second.png"}) {
        ToolResult result = Run(std::string("--beat 100 --warmup 0.04 --fps 50 --size 200x150 --crop --scale 0.25 --out ") + name +
                                ShowRoot());
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    std::string first = ReadText(dir_ / "first.png");
    EXPECT_GT(first.size(), 100u);
    EXPECT_TRUE(first == ReadText(dir_ / "second.png"));
}

// A preview scale changes the cost, not the picture: the same frame at two
// scales, drawn into the same window, differs in detail and a little in
// brightness (the scene filters surface detail by the size of a pixel; 0.5
// against 0.25 differs by about 8 steps on average), while a viewport or a
// pixel size that did not follow the targets would move or smear the whole
// picture.
TEST_F(CaptureTool, PreviewScalesShowTheSamePicture) {
    for (const char* scale : {"0.5", "0.25"}) {
        std::string name = std::string("scale") + scale + ".png";
        ToolResult result = Run(std::string("--beat 100 --warmup 0 --size 320x240 --scale ") + scale +
                                " --out " + name + ShowRoot());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err.find("GL error"), std::string::npos) << result.err;
        PictureStats stats = MeasurePng(dir_ / name);
        EXPECT_EQ(stats.width, 320);
        EXPECT_GT(stats.deviation, 2.0) << "scale " << scale;
        EXPECT_GT(stats.distinctLevels, 16) << "scale " << scale;
    }
    double difference = MeanDifference(dir_ / "scale0.5.png", dir_ / "scale0.25.png");
    EXPECT_GE(difference, 0.0);
    EXPECT_LT(difference, 12.0);
}
