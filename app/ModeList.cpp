/*
 * Turns the display's mode list into the dialog's drop-down entries and their text, then publishes
 * the chosen entry as the display size and a 4:3 render size. BuildModeList fills entries and
 * lines in step, so line i always names entries[i], and the dialog's selection indexes both.
 */
#include "app/ModeList.h"

#include "base/DisplaySize.h"

namespace {

constexpr int32_t PreferredWidth = 1920;

// Digits are produced from the last to the first so no formatting library is
// needed; the same text must come out on every back end.
void AppendDecimal(std::string& text, int32_t value) {
    char digits[12];
    int count = 0;
    // Negating in unsigned arithmetic keeps INT32_MIN printable, because its magnitude 2147483648
    // fits in uint32_t.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) text += '-';
    while (count > 0) text += digits[--count];
}

}  // namespace

std::string ModeLineText(int32_t width, int32_t height) {
    std::string text;
    AppendDecimal(text, width);
    text += " x ";
    AppendDecimal(text, height);
    return text;
}

// The product comes before the division: height 1080 gives 1440, and 1050 gives 1512000 / 1080 =
// 1400.
int32_t RenderWidthForHeight(int32_t height) { return height * 1440 / 1080; }

ModeList BuildModeList(const DisplayModeLookup& lookup) {
    ModeList list;
    platform::DisplayMode mode{};
    for (uint32_t index = 0; static_cast<int>(list.entries.size()) < ModeListCapacity; ++index) {
        if (!lookup(index, mode)) break;
        if (mode.bitsPerPixel != 32) continue;
        // Only the last kept entry is compared, so a size that repeats with other sizes in between
        // is listed twice.
        if (!list.entries.empty() && list.entries.back().width == mode.width &&
            list.entries.back().height == mode.height)
            continue;
        if (list.preselected < 0 && mode.width == PreferredWidth)
            list.preselected = static_cast<int>(list.entries.size());
        list.entries.push_back({mode.width, mode.height});
        list.lines.push_back(ModeLineText(mode.width, mode.height));
    }
    return list;
}

void ApplyChosenMode(const ModeEntry& entry) {
    DisplayWidth = entry.width;
    DisplayHeight = entry.height;
    RenderHeight = entry.height;
    RenderWidth = RenderWidthForHeight(entry.height);
}
