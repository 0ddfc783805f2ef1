/*
 * Sets the player's pixel format on a device context and makes a plain WGL context current there.
 * The device context is either the player window's or a hidden popup window made for tools and
 * tests. Once a context is current, GetGlProcAddress looks GL entry points up through wgl.
 */
#include "platform/win32/GlContextWin32.h"

#include "platform/Platform.h"

namespace platform {
namespace {

const char* const HiddenWindowClassName = "ZelvaneHidden";

// The descriptor is a request: ChoosePixelFormat picks the closest format the driver offers, so
// these bit counts may not all be met.
PIXELFORMATDESCRIPTOR PlayerPixelFormat() {
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 32;
    descriptor.cAlphaBits = 8;
    descriptor.cDepthBits = 32;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return descriptor;
}

}  // namespace

bool MakeGlContextCurrent(HDC deviceContext) {
    // The player goes on without checking these: a context that does not
    // work shows up at the first entry-point lookup.
    const PIXELFORMATDESCRIPTOR descriptor = PlayerPixelFormat();
    // The format must be set before wglCreateContext, because the context takes the device
    // context's format, and a window's pixel format can be set only once.
    SetPixelFormat(deviceContext, ChoosePixelFormat(deviceContext, &descriptor), &descriptor);
    HGLRC context = wglCreateContext(deviceContext);
    return wglMakeCurrent(deviceContext, context) != FALSE && context != nullptr;
}

bool OpenHiddenGlSurface(int32_t width, int32_t height) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    // CS_OWNDC gives the window a device context of its own, so the pixel format set on it stays
    // for as long as the window lives.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = HiddenWindowClassName;
    // An existing class is accepted, so a second hidden surface in the same process still
    // registers without failing.
    if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    // With no WS_VISIBLE the popup is never shown; it exists only to carry a device context of the
    // requested size.
    HWND window = CreateWindowExA(0, HiddenWindowClassName, "Zelvane", WS_POPUP, 0, 0, width, height, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) return false;
    return MakeGlContextCurrent(GetDC(window));
}

// The lookup answers only while a context is current, so one of the two functions above must have
// succeeded first.
void* GetGlProcAddress(const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); }

}  // namespace platform
