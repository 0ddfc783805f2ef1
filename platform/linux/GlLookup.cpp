#include "platform/Platform.h"
#include "platform/linux/GlNameAvailability.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <cstdio>

namespace platform {
namespace {

sdl::GlContextFacts CurrentContextFacts() {
    sdl::GlContextFacts facts;
    Display* display = glXGetCurrentDisplay();
    if (glXGetCurrentContext() == nullptr || display == nullptr) return facts;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr || std::sscanf(version, "%d.%d", &facts.glMajor, &facts.glMinor) != 2)
        facts.glMajor = facts.glMinor = 0;
    const char* glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    facts.hasGlExtension = [glExtensions](const char* name) { return sdl::ListHasToken(glExtensions, name); };
    if (!glXQueryVersion(display, &facts.glxMajor, &facts.glxMinor)) facts.glxMajor = facts.glxMinor = 0;
    // A display without a swap interval (a virtual one) still has the call in
    // the GLX library; the player resolves it but never calls it.
    const char* displayExtensions = glXQueryExtensionsString(display, DefaultScreen(display));
    const char* libraryExtensions = glXGetClientString(display, GLX_EXTENSIONS);
    facts.hasGlxExtension = [displayExtensions, libraryExtensions](const char* name) {
        return sdl::ListHasToken(displayExtensions, name) || sdl::ListHasToken(libraryExtensions, name);
    };
    return facts;
}

}  // namespace

void* GetGlProcAddress(const char* name) {
    const char* provided = sdl::ProvidedGlName(name, CurrentContextFacts());
    if (provided == nullptr) return nullptr;
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(provided)));
}

}  // namespace platform
