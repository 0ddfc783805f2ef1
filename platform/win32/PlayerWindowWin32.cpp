// The player's full-screen window, its GL context and its message pump.
#include "platform/Platform.h"
#include "platform/win32/GlContextWin32.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {
namespace {

const char* const WindowClassName = "Zelvane";

// Set by CreatePlayerWindow and CreateGlContext, which must run in that order after
// RegisterWindowClass and before any buffer swap.
HWND playerWindow = nullptr;
HDC playerDeviceContext = nullptr;
// One record is reused by every PumpOneMessage call.
MSG message;

LRESULT CALLBACK WindowProc(HWND window, UINT messageId, WPARAM wParam, LPARAM lParam) {
    switch (messageId) {
    case WM_DESTROY:
        // Closing the window ends everything at once; the playback thread
        // goes with the process.
        PostQuitMessage(0);
        ::ExitProcess(0);
    case WM_KEYDOWN:
        // The posted WM_QUIT comes back to PumpOneMessage, which reports it as Quit.
        if (wParam == VK_ESCAPE) PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, messageId, wParam, lParam);
    }
}

}  // namespace

bool RegisterWindowClass() {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = nullptr;
    windowClass.hIconSm = nullptr;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // With no background brush, the default handling does not erase the window; GL drawing covers
    // it instead.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = WindowClassName;
    return RegisterClassExA(&windowClass) != 0;
}

void ChangeDisplayMode(int32_t width, int32_t height) {
    DEVMODEA mode = {};
    mode.dmSize = sizeof(DEVMODEA);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    // The depth is always requested as 32 bits, whatever depth the listed mode had.
    mode.dmBitsPerPel = 32;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    // A full-screen change is undone by the system when the process ends.
    ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
}

bool CreatePlayerWindow(int32_t width, int32_t height) {
    // WS_MAXIMIZE stretches the popup over the screen in whatever mode is current then, so the
    // display change comes first.
    playerWindow = CreateWindowExA(0, WindowClassName, "Zelvane", WS_POPUP | WS_VISIBLE | WS_MAXIMIZE,
                                   CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    // This lowers the cursor's display count by one, hiding it while over the window.
    ShowCursor(FALSE);
    return playerWindow != nullptr;
}

void CreateGlContext() {
    // The device context is kept, because SwapWindowBuffers presents through it.
    playerDeviceContext = GetDC(playerWindow);
    MakeGlContextCurrent(playerDeviceContext);
}

void ShowPlayerWindow() {
    ShowWindow(playerWindow, SW_SHOWNORMAL);
    UpdateWindow(playerWindow);
}

void SwapWindowBuffers() { SwapBuffers(playerDeviceContext); }

// At most one message is handled per call, so the caller repeats until NoMessage. WM_QUIT is taken
// off the queue and reported without being dispatched.
PumpResult PumpOneMessage() {
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return PumpResult::NoMessage;
    if (message.message == WM_QUIT) return PumpResult::Quit;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return PumpResult::Dispatched;
}

}  // namespace platform
