#pragma once
// The display modes offered in the mode dialog, one drop-down line per entry.
#include "platform/Platform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int ModeListCapacity = 4096;

struct ModeEntry {
    int32_t width;
    int32_t height;
};

struct ModeList {
    std::vector<ModeEntry> entries;  // entries[i] is drop-down line i
    std::vector<std::string> lines;
    int preselected = -1;            // the first 1920-wide entry; -1: none
};

using DisplayModeLookup = std::function<bool(uint32_t index, platform::DisplayMode& mode)>;

// Walks the display's modes from number 0 until the lookup fails or the list
// is full, keeping 32-bit modes and dropping a size equal to the one just kept
// (the same resolution at another refresh rate).
ModeList BuildModeList(const DisplayModeLookup& lookup);

// "1920 x 1080".
std::string ModeLineText(int32_t width, int32_t height);

// The 4:3 picture inside a display of this height.
int32_t RenderWidthForHeight(int32_t height);

// Publishes the chosen entry as DisplayWidth/Height and RenderWidth/Height.
void ApplyChosenMode(const ModeEntry& entry);
