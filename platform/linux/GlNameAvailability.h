#pragma once
// GLX and EGL hand out an address for any name at all, so whether the current
// context really provides an entry point is judged from its version and
// extensions instead.
#include <functional>

namespace platform::sdl {

struct GlContextFacts {
    int glMajor = 0;
    int glMinor = 0;
    // The window system the context came from: GLX on a display, EGL when
    // there is no display server (the glx fields then describe EGL).
    bool egl = false;
    int glxMajor = 0;
    int glxMinor = 0;
    std::function<bool(const char*)> hasGlExtension;
    std::function<bool(const char*)> hasGlxExtension;
};

// The name to look up for `name` on this platform (a wgl name becomes its GLX
// or EGL counterpart), or null when the context does not provide it. Names the
// player does not use are not judged and come back unchanged.
const char* ProvidedGlName(const char* name, const GlContextFacts& facts);

// True when `token` is one of the blank-separated words of `list`.
bool ListHasToken(const char* list, const char* token);

}  // namespace platform::sdl
