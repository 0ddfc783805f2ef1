// The player's full-screen window and its GL context, and the hidden surface
// tools and tests draw on.
#include "platform/Platform.h"
#include "platform/linux/VideoSubsystem.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace platform {
namespace {

constexpr const char* WindowTitle = "Zelvane";

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
int32_t modeWidth = 0;
int32_t modeHeight = 0;

// The pixel format the player asks for: RGBA 8-8-8-8, double buffered, a
// 32-bit depth buffer. Depth is taken as close to 32 bits as the display
// offers rather than refused outright.
SDL_Window* CreateGlWindow(int32_t width, int32_t height, Uint32 flags) {
    for (int depthBits : {32, 24, 16}) {
        SDL_GL_ResetAttributes();  // no profile and no version: a plain context
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_Window* created = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                               width, height, flags | SDL_WINDOW_OPENGL);
        if (created != nullptr) return created;
    }
    return nullptr;
}

}  // namespace

bool RegisterWindowClass() { return sdl::StartVideo(); }

// SDL switches the display when a full-screen window appears, so the mode is
// only remembered here and applied by CreatePlayerWindow.
void ChangeDisplayMode(int32_t width, int32_t height) {
    modeWidth = width;
    modeHeight = height;
}

bool CreatePlayerWindow(int32_t width, int32_t height) {
    if (modeWidth == 0 || modeHeight == 0) ChangeDisplayMode(width, height);
    window = CreateGlWindow(width, height, SDL_WINDOW_FULLSCREEN);
    if (window != nullptr) {
        SDL_DisplayMode wanted{};
        wanted.format = SDL_PIXELFORMAT_RGB888;
        wanted.w = modeWidth;
        wanted.h = modeHeight;
        SDL_DisplayMode closest;
        if (SDL_GetClosestDisplayMode(0, &wanted, &closest) != nullptr) SDL_SetWindowDisplayMode(window, &closest);
    }
    SDL_ShowCursor(SDL_DISABLE);
    return window != nullptr;
}

void CreateGlContext() {
    context = SDL_GL_CreateContext(window);
    SDL_GL_MakeCurrent(window, context);
}

void ShowPlayerWindow() {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

void SwapWindowBuffers() { SDL_GL_SwapWindow(window); }

bool OpenHiddenGlSurface(int32_t width, int32_t height) {
    bool opened = sdl::StartVideo() && (window = CreateGlWindow(width, height, SDL_WINDOW_HIDDEN)) != nullptr &&
                  (context = SDL_GL_CreateContext(window)) != nullptr && SDL_GL_MakeCurrent(window, context) == 0;
    // Tools and tests have no other way to say why there is no picture.
    if (!opened) std::fprintf(stderr, "no off-screen GL surface: %s\n", SDL_GetError());
    return opened;
}

}  // namespace platform
