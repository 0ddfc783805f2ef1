#pragma once
// A grey coverage canvas that cards are drawn into, written out tinted as RGB.
#include <string>
#include <vector>

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<float> coverage;  // 0..1 per pixel, row 0 at the top

    Canvas(int w, int h) : width(w), height(h), coverage(static_cast<size_t>(w) * h, 0.0f) {}

    // Light adds up but never past full, so overlapping glyph edges stay clean.
    void Add(int x, int y, float amount);
};

// Writes the canvas as an 8-bit RGB PNG, each channel = coverage * tint.
// The player puts a picture's first row at the bottom of the screen, so the
// file holds the canvas bottom row first: it reads upright in the show.
bool WritePng(const Canvas& canvas, const float tint[3], const std::string& path);
