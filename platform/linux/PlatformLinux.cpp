// Temporary Linux back end: just enough for the core, tests and tools to run.
#include "platform/Platform.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform {
namespace {
// The one window and GL context shared by the functions below; the swap, show and context calls
// act on whichever window CreatePlayerWindow or OpenHiddenGlSurface made last.
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
}  // namespace

// No modes are listed and the mode dialog always reports Failed, so callers get no choice of
// display mode here.
std::vector<DisplayMode> EnumerateDisplayModes(size_t) { return {}; }
DialogResult RunModeDialog(const std::vector<std::string>&, int&) { return DialogResult::Failed; }
// Starts SDL's video subsystem; true only when SDL_Init returns 0.
bool RegisterWindowClass() { return SDL_Init(SDL_INIT_VIDEO) == 0; }
void ChangeDisplayMode(int32_t, int32_t) {}
// OpenGL-capable window at 0,0 with the given size; false when SDL could not create it.
bool CreatePlayerWindow(int32_t width, int32_t height) {
    window = SDL_CreateWindow("Zelvane", 0, 0, width, height, SDL_WINDOW_OPENGL);
    return window != nullptr;
}
// Needs the window from CreatePlayerWindow first; the new context is made current on the calling
// thread.
void CreateGlContext() {
    context = SDL_GL_CreateContext(window);
    SDL_GL_MakeCurrent(window, context);
}
void ShowPlayerWindow() { SDL_ShowWindow(window); }
void SwapWindowBuffers() { SDL_GL_SwapWindow(window); }

// Video start, hidden window, context and make-current in one call; false at the first step that
// fails.
bool OpenHiddenGlSurface(int32_t width, int32_t height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    window = SDL_CreateWindow("Zelvane", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return false;
    context = SDL_GL_CreateContext(window);
    return context != nullptr && SDL_GL_MakeCurrent(window, context) == 0;
}

void* GetGlProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

// Takes at most one event per call: a window close ends the process with code 0, Escape returns
// Quit, any other event Dispatched, and an empty queue NoMessage.
PumpResult PumpOneMessage() {
    SDL_Event event;
    if (!SDL_PollEvent(&event)) return PumpResult::NoMessage;
    if (event.type == SDL_QUIT) ExitProcess(0);
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return PumpResult::Quit;
    return PumpResult::Dispatched;
}

void ShowMessageBox(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
}
// std::_Exit ends the process without running static destructors or atexit handlers.
void ExitProcess(int code) { std::_Exit(code); }
void SleepMilliseconds(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

struct Thread {
    std::thread thread;
};
Thread* StartThread(void (*entry)(void*), void* argument) {
    return new Thread{std::thread(entry, argument)};
}
// The wait limit is not used: join blocks until the thread ends, so the result is always true.
bool JoinThread(Thread* thread, uint32_t) {
    thread->thread.join();
    return true;
}

// Reads 64 KiB chunks until fread returns 0, appending each; contents is cleared only once the
// file has opened, so a failed open leaves it as it was.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& contents) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    contents.clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) contents.insert(contents.end(), chunk, chunk + got);
    std::fclose(file);
    return true;
}

}  // namespace platform
