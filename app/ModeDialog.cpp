#include "app/ModeDialog.h"

#include "app/ModeList.h"
#include "platform/Platform.h"

#include <cstdio>

void ShowModeDialog() {
    const ModeList list = BuildModeList(platform::GetDisplayMode);
    int selected = list.preselected;
    const platform::DialogResult result = platform::RunModeDialog(list.lines, selected);
    if (result == platform::DialogResult::Confirmed && selected >= 0 &&
        selected < static_cast<int>(list.entries.size())) {
        ApplyChosenMode(list.entries[selected]);
        return;
    }
    // Going on with a display size of 0 would only fail later and less clearly.
    if (result != platform::DialogResult::Cancelled)
        std::fputs("Zelvane: the display-mode dialog could not be opened.\n", stderr);
    platform::ExitProcess(0);
}
