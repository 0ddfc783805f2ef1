// Message box, process exit, sleep and the problems nobody is told about.
#include "platform/Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {

void ShowMessageBox(const char* text, const char* caption) { MessageBoxA(nullptr, text, caption, MB_OK); }

void ExitProcess(int code) { ::ExitProcess(static_cast<UINT>(code)); }

void SleepMilliseconds(uint32_t milliseconds) { Sleep(milliseconds); }

// A GUI program has no console to say it on.
void ReportProblem(const std::string&) {}
void ReportUnusableDataFile(const char*, const std::string&) {}
void ReportDataFileProblem(const char*, const std::string&) {}

}  // namespace platform
