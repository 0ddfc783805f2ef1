#pragma once
// The pixel format and plain GL context shared by the player window and the
// hidden surface of tools and tests.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {

// Sets the player's pixel format on `deviceContext`, creates a plain context
// there and makes it current; true when a context is current afterwards.
bool MakeGlContextCurrent(HDC deviceContext);

}  // namespace platform
