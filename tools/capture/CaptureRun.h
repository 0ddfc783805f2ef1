#pragma once
#include "tools/capture/CaptureOptions.h"

// Runs one capture as the options ask and returns the process exit code:
// 0 done, 1 the capture failed (one line on standard error says why).
int RunCapture(CaptureOptions options);
