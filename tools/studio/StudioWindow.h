#pragma once
// The studio's resizable window and its GL context: the same plain context
// and pixel format the player asks for, in a window of the desktop.
#include <string>

struct SDL_Window;

// A part of the window in pixels, from its top left corner.
struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class StudioWindow {
public:
    ~StudioWindow();
    // Opens the window, makes its context current and loads the GL entry
    // points. False with one line in `error` when the show cannot run here.
    bool Open(int width, int height, std::string& error);
    // The drawable's size in pixels.
    void DrawableSize(int& width, int& height) const;
    // Sets the display and picture sizes the output node draws with in a
    // drawable of width x height: the 4:3 picture fitted in the middle of
    // what the panels leave free at the right and at the bottom. Returns
    // where the picture lies.
    static WindowRect Measure(int width, int height, int panelRight, int panelBottom);
    SDL_Window* window() const { return window_; }
    void* context() const { return context_; }
    void Swap();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};
