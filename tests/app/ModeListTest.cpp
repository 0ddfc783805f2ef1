/*
 * Tests building the display mode list from an enumerator callback: the kept entries and their
 * text lines, the preselected entry, the cap on entries, and the 4:3 render size derived from a
 * chosen height. BuildFrom adapts a vector to the callback form, filling the mode for an index and
 * returning false past the end. Sizes reduces entries to width and height pairs for comparison.
 * ApplyChosenMode writes the global display and render sizes, and its test leaves them changed.
 */
#include "base/DisplaySize.h"
#include "app/ModeList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::DisplayMode;

ModeList BuildFrom(const std::vector<DisplayMode>& modes) {
    // Returning false at index modes.size() is the only end signal the builder receives.
    return BuildModeList([&](uint32_t index, DisplayMode& mode) {
        if (index >= modes.size()) return false;
        mode = modes[index];
        return true;
    });
}

using SizeList = std::vector<std::pair<int32_t, int32_t>>;

SizeList Sizes(const ModeList& list) {
    SizeList sizes;
    for (const ModeEntry& entry : list.entries) sizes.emplace_back(entry.width, entry.height);
    return sizes;
}

}  // namespace

// Only depth 32 survives; a repeat is dropped only when it equals the last kept entry, so 640 x
// 480 after 800 x 600 stays. No 1920-wide mode appears, so nothing is preselected.
TEST(ModeList, KeepsOnly32BitModesAndDropsImmediateRepeats) {
    const ModeList list = BuildFrom({
        {640, 480, 16},
        {640, 480, 32},
        {640, 480, 32},   // another refresh rate
        {800, 600, 16},
        {800, 600, 32},
        {640, 480, 32},   // recurs after a different size: kept
        {1024, 768, 8},
    });
    EXPECT_EQ(Sizes(list), (SizeList{{640, 480}, {800, 600}, {640, 480}}));
    EXPECT_EQ(list.lines, (std::vector<std::string>{"640 x 480", "800 x 600", "640 x 480"}));
    EXPECT_EQ(list.preselected, -1);
}

// The 16-bit mode is skipped before the repeat check, so the two 32-bit 800 x 600 modes count as
// adjacent and merge into one entry.
TEST(ModeList, A16BitModeBetweenTwoEqualSizesDoesNotSplitThem) {
    const ModeList list = BuildFrom({{800, 600, 32}, {800, 600, 16}, {800, 600, 32}});
    EXPECT_EQ(list.entries.size(), 1u);
}

// The preselected value is an index into the kept list; 1920 x 1200 at kept index 1 wins over the
// later 1920 x 1080.
TEST(ModeList, PreselectsTheFirst1920WideModeWhateverItsHeight) {
    const ModeList list = BuildFrom({
        {1280, 720, 32},
        {1920, 1200, 32},
        {1920, 1080, 32},
    });
    EXPECT_EQ(list.preselected, 1);
    EXPECT_EQ(list.lines[1], "1920 x 1200");
}

// The 16-bit 1920 mode is dropped, so index 1 refers to the second kept entry, the 32-bit 1920 x
// 1080.
TEST(ModeList, Ignores1920WideModesThatAreNot32Bit) {
    const ModeList list = BuildFrom({{1920, 1080, 16}, {1280, 1024, 32}, {1920, 1080, 32}});
    EXPECT_EQ(list.preselected, 1);
}

TEST(ModeList, NoModesGiveAnEmptyListWithNothingSelected) {
    const ModeList list = BuildFrom({{1920, 1080, 16}});
    EXPECT_TRUE(list.entries.empty());
    EXPECT_TRUE(list.lines.empty());
    EXPECT_EQ(list.preselected, -1);
}

// The enumerator never returns false, so only the cap ends the build; asked is the highest index
// requested plus one, and its equalling ModeListCapacity shows no mode past the last kept one was
// requested.
TEST(ModeList, StopsAskingOnceTheListIsFull) {
    uint32_t asked = 0;
    const ModeList list = BuildModeList([&](uint32_t index, DisplayMode& mode) {
        asked = index + 1;
        mode = {static_cast<int32_t>(100 + index % 2), 100, 32};  // alternating sizes: all kept
        return true;
    });
    EXPECT_EQ(list.entries.size(), static_cast<size_t>(ModeListCapacity));
    EXPECT_EQ(list.lines.size(), static_cast<size_t>(ModeListCapacity));
    EXPECT_EQ(asked, static_cast<uint32_t>(ModeListCapacity));
}

// Each 32-bit mode follows a skipped 16-bit one, so filling the list takes about twice
// ModeListCapacity calls; the last kept width equalling ModeListCapacity shows widths 1 upwards
// were kept in order.
TEST(ModeList, TheCapCountsKeptEntriesNotModesAsked) {
    std::vector<DisplayMode> modes;
    for (int i = 0; i < ModeListCapacity + 10; ++i) {
        modes.push_back({1024, 768, 16});
        modes.push_back({static_cast<int32_t>(1 + i), 600, 32});
    }
    const ModeList list = BuildFrom(modes);
    EXPECT_EQ(list.entries.size(), static_cast<size_t>(ModeListCapacity));
    EXPECT_EQ(list.entries.back().width, ModeListCapacity);
}

TEST(ModeList, LineTextIsWidthBlankXBlankHeight) {
    struct Case {
        int32_t width, height;
        const char* text;
    };
    for (const Case& c : {Case{1920, 1080, "1920 x 1080"}, Case{640, 480, "640 x 480"},
                          Case{10, 1, "10 x 1"}, Case{0, 100000, "0 x 100000"},
                          Case{2147483647, 7, "2147483647 x 7"}}) {
        EXPECT_EQ(ModeLineText(c.width, c.height), c.text);
    }
}

// The width is height times 4 divided by 3, rounded down: 1079 gives 4316 / 3 = 1438.67, so 1438.
TEST(ModeList, RenderSizeIsTheFourByThreePictureOfTheChosenHeight) {
    struct Case {
        int32_t height, renderWidth;
    };
    for (const Case& c : {Case{1080, 1440}, Case{1050, 1400}, Case{1200, 1600}, Case{720, 960},
                          Case{1079, 1438}, Case{768, 1024}}) {
        EXPECT_EQ(RenderWidthForHeight(c.height), c.renderWidth) << c.height;
    }
}

TEST(ModeList, ApplyingAnEntrySetsDisplayAndRenderSizes) {
    ApplyChosenMode({1920, 1080});
    EXPECT_EQ(DisplayWidth, 1920);
    EXPECT_EQ(DisplayHeight, 1080);
    EXPECT_EQ(RenderWidth, 1440);
    EXPECT_EQ(RenderHeight, 1080);
    ApplyChosenMode({1680, 1050});
    EXPECT_EQ(DisplayWidth, 1680);
    EXPECT_EQ(DisplayHeight, 1050);
    EXPECT_EQ(RenderWidth, 1400);
    EXPECT_EQ(RenderHeight, 1050);
}
