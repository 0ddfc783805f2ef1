/*
 * Resolves GL entry points for the Linux player: it reads the current context's GL and
 * window-system versions and extensions, lets ProvidedGlName pick the name the context really
 * offers, and looks that name up through SDL's EGL under the offscreen driver, otherwise through
 * GLX. The facts are read afresh on each call; with no current context they stay zero and every
 * name ProvidedGlName judges comes back null.
 */
#include "platform/Platform.h"
#include "platform/linux/GlNameAvailability.h"
#include "platform/linux/VideoSubsystem.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL2/SDL.h>

#include <cstdio>

namespace platform {
namespace {

void ReadGlVersionAndExtensions(sdl::GlContextFacts& facts) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // An unreadable version counts as 0.0 and fails every core-version check, leaving only
    // extensions to supply a name.
    if (version == nullptr || std::sscanf(version, "%d.%d", &facts.glMajor, &facts.glMinor) != 2)
        facts.glMajor = facts.glMinor = 0;
    const char* glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Captures just the pointer; a null list makes every extension test false.
    facts.hasGlExtension = [glExtensions](const char* name) { return sdl::ListHasToken(glExtensions, name); };
}

sdl::GlContextFacts GlxContextFacts() {
    sdl::GlContextFacts facts;
    Display* display = glXGetCurrentDisplay();
    if (glXGetCurrentContext() == nullptr || display == nullptr) return facts;
    ReadGlVersionAndExtensions(facts);
    // A failed query gives GLX 0.0, so glXChooseFBConfig, which needs 1.3, is withheld.
    if (!glXQueryVersion(display, &facts.glxMajor, &facts.glxMinor)) facts.glxMajor = facts.glxMinor = 0;
    // A display without a swap interval (a virtual one) still has the call in
    // the GLX library; the player resolves it but never calls it.
    const char* displayExtensions = glXQueryExtensionsString(display, DefaultScreen(display));
    const char* libraryExtensions = glXGetClientString(display, GLX_EXTENSIONS);
    // A GLX extension counts when either the display or the client library lists it.
    facts.hasGlxExtension = [displayExtensions, libraryExtensions](const char* name) {
        return sdl::ListHasToken(displayExtensions, name) || sdl::ListHasToken(libraryExtensions, name);
    };
    return facts;
}

// SDL loads EGL itself, so its calls are reached through SDL rather than
// linked: the player keeps needing only the GL and GLX libraries.
sdl::GlContextFacts EglContextFacts() {
    sdl::GlContextFacts facts;
    using GetCurrentContext = EGLContext (*)();
    using GetCurrentDisplay = EGLDisplay (*)();
    using QueryString = const char* (*)(EGLDisplay, EGLint);
    auto currentContext = reinterpret_cast<GetCurrentContext>(SDL_GL_GetProcAddress("eglGetCurrentContext"));
    auto currentDisplay = reinterpret_cast<GetCurrentDisplay>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
    auto queryString = reinterpret_cast<QueryString>(SDL_GL_GetProcAddress("eglQueryString"));
    // Missing EGL calls or no current EGL context leave the facts empty with egl false, so every
    // wgl name then comes back null.
    if (currentContext == nullptr || currentDisplay == nullptr || queryString == nullptr ||
        currentContext() == EGL_NO_CONTEXT)
        return facts;
    facts.egl = true;
    ReadGlVersionAndExtensions(facts);
    const EGLDisplay display = currentDisplay();
    const char* version = queryString(display, EGL_VERSION);
    // The EGL version goes in the glx fields, as GlContextFacts describes.
    if (version == nullptr || std::sscanf(version, "%d.%d", &facts.glxMajor, &facts.glxMinor) != 2)
        facts.glxMajor = facts.glxMinor = 0;
    const char* extensions = queryString(display, EGL_EXTENSIONS);
    facts.hasGlxExtension = [extensions](const char* name) { return sdl::ListHasToken(extensions, name); };
    return facts;
}

}  // namespace

void* GetGlProcAddress(const char* name) {
    if (sdl::UsesOffscreenDriver()) {
        const char* provided = sdl::ProvidedGlName(name, EglContextFacts());
        return provided == nullptr ? nullptr : SDL_GL_GetProcAddress(provided);
    }
    const char* provided = sdl::ProvidedGlName(name, GlxContextFacts());
    if (provided == nullptr) return nullptr;
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(provided)));
}

}  // namespace platform
