#pragma once

// Asks the viewer for the display mode and publishes it (app/DisplaySize.h).
// Cancelling, or a dialog that cannot open, ends the process with code 0.
void ShowModeDialog();
