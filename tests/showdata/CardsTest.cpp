// The picture cards as the player will decode them.
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    // The brightest channel in a rectangle given as the show displays it,
    // y from the top of the screen: the file holds the bottom row first.
    unsigned char Max(int x0, int y0, int x1, int y1) const {
        unsigned char best = 0;
        for (int y = height - y1; y < height - y0; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) best = std::max(best, rgba[(static_cast<size_t>(y) * width + x) * 4 + c]);
        return best;
    }
};

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Picture Load(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (pixels) {
        picture.rgba.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 4);
        stbi_image_free(pixels);
    }
    return picture;
}

class Cards : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::filesystem::remove_all(Dir());
        std::filesystem::create_directories(Dir());
        run_ = RunCommand(std::string(ZELVANE_CARDS_TOOL) + " " + ZELVANE_FONT_DIR + " " + Dir().string());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(Dir()); }
    // One folder per process: ctest runs this suite's tests side by side, and
    // each would otherwise rewrite the cards while another reads them.
    static std::filesystem::path Dir() {
        return std::filesystem::current_path() / ("cards-" + std::to_string(::getpid()));
    }
    static inline ToolRun run_;
};

TEST_F(Cards, EveryCardIsAFullSizeBlackPictureWithTextAtFilmBrightness) {
    ASSERT_EQ(run_.exitCode, 0) << run_.output;
    for (const char* name : {"titlecard", "demoscener", "capitalcity", "education", "democrity", "cutmarker", "endcard"}) {
        SCOPED_TRACE(name);
        const Picture card = Load(Dir() / (std::string(name) + ".png"));
        ASSERT_EQ(card.width, 1440);
        ASSERT_EQ(card.height, 1080);
        // Added onto the picture, so the background must be black; the text
        // bright enough to read but short of white, so the bloom does not smear it.
        EXPECT_EQ(card.Max(0, 0, 40, 40), 0);
        EXPECT_EQ(card.Max(0, 1040, 40, 1080), 0);
        const unsigned char brightest = card.Max(0, 0, 1440, 1080);
        EXPECT_GE(brightest, 200);
        EXPECT_LE(brightest, 235);
    }
}

TEST_F(Cards, SubtitlesSitNearTheBottomAndTheCueDotInTheUpperRight) {
    ASSERT_EQ(run_.exitCode, 0) << run_.output;
    for (const char* name : {"demoscener", "capitalcity", "education", "democrity"}) {
        SCOPED_TRACE(name);
        const Picture card = Load(Dir() / (std::string(name) + ".png"));
        ASSERT_EQ(card.height, 1080);
        EXPECT_EQ(card.Max(0, 0, 1440, 810), 0);
        EXPECT_GT(card.Max(400, 900, 1040, 1000), 200);
    }
    const Picture dot = Load(Dir() / "cutmarker.png");
    ASSERT_EQ(dot.height, 1080);
    EXPECT_GT(dot.Max(1300, 60, 1380, 130), 200);
    EXPECT_EQ(dot.Max(0, 0, 1200, 1080), 0);
    EXPECT_EQ(dot.Max(1200, 200, 1440, 1080), 0);
}

TEST_F(Cards, ASecondRunWritesTheSameBytes) {
    ASSERT_EQ(run_.exitCode, 0) << run_.output;
    const std::filesystem::path again = Dir().string() + "-again";
    std::filesystem::remove_all(again);
    std::filesystem::create_directories(again);
    const ToolRun second = RunCommand(std::string(ZELVANE_CARDS_TOOL) + " " + ZELVANE_FONT_DIR + " " + again.string());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    for (const char* name : {"titlecard", "demoscener", "capitalcity", "education", "democrity", "cutmarker", "endcard"}) {
        const std::string file = std::string(name) + ".png";
        const std::string first = Bytes(Dir() / file);
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_TRUE(first == Bytes(again / file)) << name;
    }
    std::filesystem::remove_all(again);
}

}  // namespace
