#pragma once
// Lines of text drawn over the picture: ASCII glyphs of DejaVu Sans Mono
// baked once into a texture, drawn as quads on a dark box. Drawn with the
// context's fixed-function calls, so it needs no program of its own, and it
// leaves the GL state as it found it.
#include <cstdint>
#include <string>
#include <vector>

struct TextLine {
    std::string text;
    float red = 0.9f, green = 0.9f, blue = 0.9f;
};

class TextOverlay {
public:
    // Bakes the font; needs the GL context. False with `error` when the
    // font file cannot be read or baked.
    bool Load(const std::string& fontPath, float pixelHeight, std::string& error);

    // Draws the lines with their top-left corner at (x, y) in window pixels
    // (y from the top); a negative y counts from the bottom edge.
    void Draw(int windowWidth, int windowHeight, int x, int y, const std::vector<TextLine>& lines) const;

    int lineHeight() const { return lineHeight_; }
    // The width of the box Draw puts behind these lines, in pixels.
    int Width(const std::vector<TextLine>& lines) const;

private:
    uint32_t texture_ = 0;
    std::vector<unsigned char> glyphs_;  // stbtt_bakedchar records
    int lineHeight_ = 0;
    float ascent_ = 0.0f;
    float advance_ = 0.0f;
};

// The font the studio writes with (fonts-dejavu-core).
constexpr const char* StudioFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
