// The whole show as a viewer sees it, sampled every eight beats at a small
// size: no frame is black or washed out, and a card shows exactly in the
// storyboard's card windows. The same frames are rendered a second time
// from a data folder without the card pictures; a card is visible where the
// two differ.
#include "tests/capture/CaptureToolFixture.h"

#include <stb_image.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Beats 5, 13, ... 141: never on a card's first or last beat, and every card
// window holds at least one of them.
constexpr double FirstBeat = 5.0;
constexpr double BeatStep = 8.0;
constexpr int FrameCount = 18;
constexpr double BeatsPerSecond = 105.0 / 60.0;

// The storyboard's card windows in beats, the end excluded, and the picture
// each shows. The cue dot is not a card: both renders keep it.
struct CardWindow {
    double from, to;
    const char* file;
};
constexpr CardWindow CardWindows[] = {{2, 14, "titlecard.png"},  {20, 28, "demoscener.png"},
                                      {36, 44, "capitalcity.png"}, {52, 60, "education.png"},
                                      {68, 76, "democrity.png"},   {130, 143, "endcard.png"}};

bool InCardWindow(double beat) {
    for (const CardWindow& window : CardWindows)
        if (beat >= window.from && beat < window.to) return true;
    return false;
}

// 8-bit luminance of every pixel; empty when the file does not load.
std::vector<int> LoadLuma(const fs::path& path) {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 3);
    std::vector<int> luma;
    if (!pixels) return luma;
    luma.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < luma.size(); ++i)
        luma[i] = (pixels[i * 3] * 2 + pixels[i * 3 + 1] * 5 + pixels[i * 3 + 2]) / 8;
    stbi_image_free(pixels);
    return luma;
}

class ShowTimeline : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (ShowRoot().empty()) return;
        dir_ = fs::temp_directory_path() / ("zelvane-show-timeline-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // The show's data without the cards, linked file by file.
        const fs::path data = fs::path(ZELVANE_BUILD_DIR) / "data";
        fs::create_directories(dir_ / "nocards" / "data");
        for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
            bool card = false;
            for (const CardWindow& window : CardWindows) card = card || entry.path().filename() == window.file;
            if (!card) fs::create_symlink(entry.path(), dir_ / "nocards" / "data" / entry.path().filename());
        }
        const std::string range = " --from " + std::to_string(FirstBeat) + " --frames " + std::to_string(FrameCount) +
                                  " --fps " + std::to_string(BeatsPerSecond / BeatStep) +
                                  " --warmup 0 --size 240x180 --crop --scale 0.25";
        for (const auto& [set, root] : {std::pair{"cards", ShowRoot()}, {"nocards", " --root nocards"}}) {
            const ToolResult result = RunCaptureTool(dir_, range + " --out " + set + root);
            if (result.exitCode != 0) {
                error_ = result.err;
                return;
            }
        }
        rendered_ = true;
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    void SetUp() override {
        if (ShowRoot().empty()) GTEST_SKIP() << "no show data; build show_data first";
        ASSERT_TRUE(rendered_) << error_;
    }

    static std::vector<int> Frame(const char* set, int index) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05d.png", index);
        return LoadLuma(dir_ / set / name);
    }
    static double Beat(int index) { return FirstBeat + BeatStep * index; }

    static inline fs::path dir_;
    static inline bool rendered_ = false;
    static inline std::string error_;
};

TEST_F(ShowTimeline, NoFrameIsBlackOrMostlyClippedWhite) {
    for (int i = 0; i < FrameCount; ++i) {
        SCOPED_TRACE("beat " + std::to_string(Beat(i)));
        const std::vector<int> luma = Frame("cards", i);
        ASSERT_FALSE(luma.empty());
        double sum = 0.0;
        size_t clipped = 0;
        for (int value : luma) {
            sum += value;
            clipped += value >= 250;
        }
        EXPECT_GT(sum / luma.size(), 12.0);
        EXPECT_LT(static_cast<double>(clipped) / luma.size(), 0.25);
    }
}

TEST_F(ShowTimeline, ACardStandsOutInEveryCardWindowAndNowhereElse) {
    for (int i = 0; i < FrameCount; ++i) {
        SCOPED_TRACE("beat " + std::to_string(Beat(i)));
        const std::vector<int> with = Frame("cards", i), without = Frame("nocards", i);
        ASSERT_FALSE(with.empty());
        ASSERT_EQ(with.size(), without.size());
        // Text pixels lifted well above the picture behind them, and any
        // change at all.
        size_t standingOut = 0, changed = 0;
        for (size_t p = 0; p < with.size(); ++p) {
            standingOut += with[p] - without[p] >= 24;
            changed += with[p] != without[p];
        }
        if (InCardWindow(Beat(i)))
            EXPECT_GE(standingOut, with.size() / 1000) << "no card visible";
        else
            EXPECT_EQ(changed, 0u) << "a card shows outside its window";
    }
}

}  // namespace
