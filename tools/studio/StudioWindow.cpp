#include "tools/studio/StudioWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

#include "base/DisplaySize.h"
#include "platform/Platform.h"
#include "render/GlEntryTable.h"

namespace {

bool HasGl43(std::string& version) {
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    version = text ? text : "unknown";
    int major = 0, minor = 0;
    return text && std::sscanf(text, "%d.%d", &major, &minor) == 2 && (major > 4 || (major == 4 && minor >= 3));
}

}  // namespace

StudioWindow::~StudioWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool StudioWindow::Open(int width, int height, std::string& error) {
    // GL entry points are looked up through GLX, so the window must be an X11 one.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot reach a display (is DISPLAY set?): ") + SDL_GetError();
        return false;
    }
    SDL_GL_ResetAttributes();  // no profile and no version: a plain context, as the player's
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow("Zelvane studio", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window_ || !(context_ = SDL_GL_CreateContext(window_)) || SDL_GL_MakeCurrent(window_, context_) != 0) {
        error = std::string("cannot open a GL window: ") + SDL_GetError();
        return false;
    }
    std::string version;
    if (!HasGl43(version)) {
        error = "the OpenGL context is version " + version + ", 4.3 is needed";
        return false;
    }
    // Resolving reports a missing name instead of ending the process.
    if (const char* missing = ResolveGlEntryPoints(&platform::GetGlProcAddress)) {
        error = std::string("the OpenGL context lacks ") + missing;
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    return true;
}

void StudioWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

WindowRect StudioWindow::Measure(int width, int height, int panelRight, int panelBottom) {
    const int freeWidth = std::max(width - panelRight, 4);
    const int freeHeight = std::max(height - panelBottom, 3);
    RenderHeight = std::min(freeHeight, freeWidth * 1080 / 1440);
    RenderWidth = RenderHeight * 1440 / 1080;
    // The output centres the picture in the display size: a display of the
    // picture's width and of twice the window's height less the picture's
    // puts it at the upper left corner, where its pixels are computed as in
    // the capture tool's surface (tools/studio/PicturePlacement.h), and from
    // there it goes to the middle of the free part.
    DisplayWidth = RenderWidth;
    DisplayHeight = 2 * height - RenderHeight;
    return {(freeWidth - RenderWidth) / 2, (freeHeight - RenderHeight) / 2, RenderWidth, RenderHeight};
}

void StudioWindow::Swap() { SDL_GL_SwapWindow(window_); }
