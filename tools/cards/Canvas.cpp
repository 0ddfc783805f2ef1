/*
 * Adds coverage that clamps at full, and writes the canvas through stb_image_write as an RGB PNG
 * tinted per channel, with its rows reversed.
 */
#include "tools/cards/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <stb_image_write.h>

void Canvas::Add(int x, int y, float amount) {
    // Pixels off the canvas are dropped without error, so strokes may run past the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    float& pixel = coverage[static_cast<size_t>(y) * width + x];
    pixel = std::min(1.0f, pixel + amount);
}

bool WritePng(const Canvas& canvas, const float tint[3], const std::string& path) {
    std::vector<uint8_t> rgb(canvas.coverage.size() * 3);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const size_t from = static_cast<size_t>(y) * canvas.width + x;
            // The target row is mirrored: with height 1080, canvas row 0 lands in file row 1079.
            const size_t to = static_cast<size_t>(canvas.height - 1 - y) * canvas.width + x;
            for (int c = 0; c < 3; ++c) {
                const float value = std::clamp(canvas.coverage[from] * tint[c], 0.0f, 1.0f);
                rgb[to * 3 + c] = static_cast<uint8_t>(std::lround(value * 255.0f));
            }
        }
    return stbi_write_png(path.c_str(), canvas.width, canvas.height, 3, rgb.data(), canvas.width * 3) != 0;
}
