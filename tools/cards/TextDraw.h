#pragma once
// Anti-aliased text and rules drawn onto a Canvas from a TrueType font.
#include "tools/cards/Canvas.h"

#include <stb_truetype.h>

#include <cstdint>
#include <string>
#include <vector>

class Font {
public:
    // False when the file cannot be read or is not a font stb_truetype knows.
    bool Load(const std::string& path);

    // Width in pixels of a line of UTF-8 text, with `spacing` extra pixels
    // between letters.
    float Measure(const std::string& text, float pixelHeight, float spacing) const;

    // Draws the line centred on centreX with its baseline at baselineY.
    void DrawCentred(Canvas& canvas, const std::string& text, float pixelHeight, float spacing, float centreX,
                     float baselineY, float brightness) const;

private:
    std::vector<unsigned char> bytes_;
    stbtt_fontinfo info_{};
};

// A horizontal rule `thickness` pixels tall, centred on (centreX, centreY),
// with partial coverage at its fractional edges.
void DrawRule(Canvas& canvas, float centreX, float centreY, float length, float thickness, float brightness);

// A filled disc whose edge fades out over `softness` pixels.
void DrawDisc(Canvas& canvas, float centreX, float centreY, float radius, float softness, float brightness);

// Code points of a UTF-8 string; a malformed byte reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
