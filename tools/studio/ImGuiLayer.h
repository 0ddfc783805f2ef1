#pragma once
// Dear ImGui (Debian's libimgui-dev) on the studio's SDL window and GL
// context: the studio's panels are drawn with it over the picture.
#include <string>

union SDL_Event;
struct SDL_Window;

class ImGuiLayer {
public:
    ~ImGuiLayer();
    // Needs the window's context current. `fontPath`: a TrueType font to
    // write with (the library's own is used when it cannot be read).
    bool Open(SDL_Window* window, void* context, const std::string& fontPath, float pixelHeight);
    // True when the panels take this event (typing in a field, a click on a
    // panel), so the studio's own keys and mouse leave it alone.
    bool Take(const SDL_Event& event);
    // A text field of the panels has the keyboard.
    bool TypingInField() const;
    void BeginFrame();
    // Draws the panels built since BeginFrame over what is on screen.
    void EndFrame();

private:
    bool open_ = false;
};

// Where the mouse button last went down and up, in window pixels. The
// panels read presses and releases here, not from the frame that notices
// them: a frame of the show can take a second, and the mouse moves on.
struct PointerMarks {
    float pressX = 0, pressY = 0;
    float releaseX = 0, releaseY = 0;
};
const PointerMarks& LastPointerMarks();

// The font the studio writes with (fonts-dejavu-core).
constexpr const char* StudioFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
