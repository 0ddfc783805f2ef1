/*
 * Loads a TrueType file for stb_truetype and lays out UTF-8 lines on a Canvas, along with rules
 * and soft discs that get fractional edge coverage. DrawCentred first asks Measure for the line
 * width, then walks the same advance, spacing and kerning sequence, so the two must stay in step
 * for the text to sit centred.
 */
#include "tools/cards/TextDraw.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

bool Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // info_ points into bytes_, so the buffer is filled before stbtt_InitFont sees it.
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes_.empty()) return false;
    const int offset = stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
    return offset >= 0 && stbtt_InitFont(&info_, bytes_.data(), offset) != 0;
}

float Font::Measure(const std::string& text, float pixelHeight, float spacing) const {
    const float scale = stbtt_ScaleForPixelHeight(&info_, pixelHeight);
    const std::vector<uint32_t> codes = DecodeUtf8(text);
    float width = 0.0f;
    for (size_t i = 0; i < codes.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info_, static_cast<int>(codes[i]), &advance, &bearing);
        width += advance * scale;
        // Spacing and kerning go only between letters: two letters with 50-pixel advances, spacing
        // 2 and no kerning measure 102.
        if (i + 1 < codes.size())
            width += spacing + scale * stbtt_GetCodepointKernAdvance(&info_, static_cast<int>(codes[i]),
                                                                     static_cast<int>(codes[i + 1]));
    }
    return width;
}

void Font::DrawCentred(Canvas& canvas, const std::string& text, float pixelHeight, float spacing, float centreX,
                       float baselineY, float brightness) const {
    const float scale = stbtt_ScaleForPixelHeight(&info_, pixelHeight);
    const std::vector<uint32_t> codes = DecodeUtf8(text);
    // The pen starts half the measured width left of centre, and the baseline is snapped to a
    // whole pixel so every glyph shares one row.
    float penX = centreX - Measure(text, pixelHeight, spacing) / 2.0f;
    const float baseline = std::floor(baselineY);
    for (size_t i = 0; i < codes.size(); ++i) {
        const int code = static_cast<int>(codes[i]);
        // The pen's fraction becomes a subpixel shift: at penX 100.3 the glyph is rasterised 0.3
        // pixel right and placed from column 100 + x0.
        const float shiftX = penX - std::floor(penX);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&info_, code, scale, scale, shiftX, 0.0f, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            std::vector<unsigned char> glyph(static_cast<size_t>(w) * h);
            stbtt_MakeCodepointBitmapSubpixel(&info_, glyph.data(), w, h, w, scale, scale, shiftX, 0.0f, code);
            const int left = static_cast<int>(std::floor(penX)) + x0;
            const int top = static_cast<int>(baseline) + y0;
            // Coverage is added rather than overwritten, so overlapping strokes combine and clamp
            // in Canvas::Add.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    canvas.Add(left + x, top + y, brightness * glyph[static_cast<size_t>(y) * w + x] / 255.0f);
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info_, code, &advance, &bearing);
        penX += advance * scale;
        if (i + 1 < codes.size())
            penX += spacing + scale * stbtt_GetCodepointKernAdvance(&info_, code, static_cast<int>(codes[i + 1]));
    }
}

void DrawRule(Canvas& canvas, float centreX, float centreY, float length, float thickness, float brightness) {
    const float top = centreY - thickness / 2.0f, bottom = centreY + thickness / 2.0f;
    const int left = static_cast<int>(std::lround(centreX - length / 2.0f));
    const int right = static_cast<int>(std::lround(centreX + length / 2.0f));
    for (int y = static_cast<int>(std::floor(top)); y < static_cast<int>(std::ceil(bottom)); ++y) {
        // Rows cut by an edge get only their covered fraction: a 5-pixel rule at 600 spans 597.5
        // to 602.5, so rows 597 and 602 get 0.5.
        const float cover = std::min<float>(bottom, y + 1.0f) - std::max<float>(top, static_cast<float>(y));
        for (int x = left; x < right; ++x) canvas.Add(x, y, brightness * cover);
    }
}

void DrawDisc(Canvas& canvas, float centreX, float centreY, float radius, float softness, float brightness) {
    const float reach = radius + softness;
    for (int y = static_cast<int>(centreY - reach) - 1; y <= static_cast<int>(centreY + reach) + 1; ++y)
        for (int x = static_cast<int>(centreX - reach) - 1; x <= static_cast<int>(centreX + reach) + 1; ++x) {
            const float distance = std::hypot(x + 0.5f - centreX, y + 0.5f - centreY);
            // t runs from 0 at radius + softness to 1 at radius - softness, and smoothstep eases
            // it, so the fade is 2 * softness wide.
            const float t = std::clamp((reach - distance) / (2.0f * softness), 0.0f, 1.0f);
            canvas.Add(x, y, brightness * t * t * (3.0f - 2.0f * t));
        }
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the count of continuation bytes: 0xC3 needs one and 0xE2 two, while
        // a stray continuation byte or 0xF8 and above gives -1.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
            codes.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        codes.push_back(valid ? code : 0xFFFD);
        // On a bad continuation only the lead is consumed, so the next byte is decoded afresh.
        i += valid ? extra + 1 : 1;
    }
    return codes;
}
