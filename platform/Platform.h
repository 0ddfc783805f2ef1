#pragma once
// The operating-system services the player needs, behind one small interface.
// Everything above this layer is portable; platform/linux and platform/win32
// each implement every function declared here.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DisplayMode {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
};

// Mode number `index` of the primary display, in the order the system lists
// its modes; false past the last one. The caller decides when to stop.
bool GetDisplayMode(uint32_t index, DisplayMode& mode);

enum class DialogResult { Confirmed, Cancelled, Failed };

// The modal display-mode dialog: `lines` fill the drop-down in order and
// `selected` (-1: none) is selected when it opens. On Confirmed, `selected`
// holds the chosen line (never -1).
DialogResult RunModeDialog(const std::vector<std::string>& lines, int& selected);

// Player window set-up, one call per start-up step so each back end can keep
// the exact order the player's start-up needs.
bool RegisterWindowClass();
void ChangeDisplayMode(int32_t width, int32_t height);   // 32 bits per pixel, full screen
bool CreatePlayerWindow(int32_t width, int32_t height);  // hides the cursor, even on failure
void CreateGlContext();                                  // pixel format + plain context, made current
void ShowPlayerWindow();
void SwapWindowBuffers();

// An invisible surface with a current GL context of the same kind, for tools
// and tests that render off screen. False when no context could be made.
bool OpenHiddenGlSurface(int32_t width, int32_t height);

// Looks up a GL entry point of the current context; null when the context
// does not provide it.
void* GetGlProcAddress(const char* name);

enum class PumpResult { NoMessage, Dispatched, Quit };

// Takes at most one pending window message and handles it: Escape asks the
// show to end (a later pump returns Quit), other keys are swallowed, closing
// the window ends the process at once.
PumpResult PumpOneMessage();

void ShowMessageBox(const char* text, const char* caption);
[[noreturn]] void ExitProcess(int code);
void SleepMilliseconds(uint32_t milliseconds);

// Threads with a bounded join, which std::thread cannot give.
struct Thread;
Thread* StartThread(void (*entry)(void*), void* argument);
bool JoinThread(Thread* thread, uint32_t timeoutMilliseconds);  // false: still running

// No picture, mesh or music of a show comes near this; a larger file is
// refused before anything is allocated for it.
constexpr uint64_t MaxDataFileBytes = uint64_t{256} << 20;

// Reads a whole file relative to the working directory; false when it cannot,
// with a short reason in `why` when one is asked for. Only regular files are
// read: a folder, a named pipe or a device counts as missing, and opening it
// never waits for a writer. Files over MaxDataFileBytes are refused as "too
// large".
bool ReadWholeFile(const char* path, std::vector<uint8_t>& contents, std::string* why = nullptr);

// One line on the player's standard error, where it has one (Linux); the
// Windows player is a GUI program without a console and says nothing.
void ReportProblem(const std::string& text);
// Says which data file the show cannot use and why, once per file however
// often the show tries it again. On Linux the file is named by its absolute
// path, and a player started from a folder other than its own says once
// where to start it.
void ReportUnusableDataFile(const char* path, const std::string& why);
// Says what falls short in a data file the show uses all the same: the file,
// named as above, then `what`.
void ReportDataFileProblem(const char* path, const std::string& what);

}  // namespace platform
