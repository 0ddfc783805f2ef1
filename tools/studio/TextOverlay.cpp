/*
 * Reads a TrueType file, bakes the printable ASCII glyphs into one single-channel 512x256 atlas
 * with stb_truetype, keeps the baked glyph records and the line metrics, and uploads the atlas as
 * an alpha texture. Width sizes the box from the longest line times the advance of 'M'. Draw uses
 * Width for the box, sets a pixel projection with y growing downward, fills a translucent black
 * box, then draws one textured quad per glyph tinted by its line's colour. Load must run once,
 * with the context current, before Draw has anything to draw.
 */
#include "tools/studio/TextOverlay.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "render/GlEntryTable.h"
#include "stb_truetype.h"

namespace {

// When the requested glyphs do not fit in this atlas, stbtt_BakeFontBitmap returns zero or a
// negative count, and Load fails.
constexpr int AtlasWidth = 512;
constexpr int AtlasHeight = 256;
// Codes 32 through 126: space up to '~'.
constexpr int FirstGlyph = 32;
constexpr int GlyphCount = 95;  // printable ASCII
// Padding in pixels inside the box on every side.
constexpr int Margin = 6;

// Only valid after Load has filled glyphs_ with GlyphCount records.
const stbtt_bakedchar* Glyphs(const std::vector<unsigned char>& bytes) {
    return reinterpret_cast<const stbtt_bakedchar*>(bytes.data());
}

}  // namespace

bool TextOverlay::Load(const std::string& fontPath, float pixelHeight, std::string& error) {
    std::ifstream in(fontPath, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, so it also yields an empty vector and
    // takes the read error below.
    const std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (font.empty()) {
        error = "cannot read the font " + fontPath + " (package fonts-dejavu-core)";
        return false;
    }
    // One coverage byte per atlas pixel.
    std::vector<unsigned char> atlas(AtlasWidth * AtlasHeight);
    glyphs_.assign(sizeof(stbtt_bakedchar) * GlyphCount, 0);
    auto* glyphs = reinterpret_cast<stbtt_bakedchar*>(glyphs_.data());
    // A positive result is the first unused atlas row; zero or less means not every glyph fitted.
    if (stbtt_BakeFontBitmap(font.data(), 0, pixelHeight, atlas.data(), AtlasWidth, AtlasHeight, FirstGlyph,
                             GlyphCount, glyphs) <= 0) {
        error = "cannot bake the font " + fontPath;
        return false;
    }
    stbtt_fontinfo info;
    // Index 0 is the same face that was baked above, so the metrics match the atlas.
    stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    ascent_ = std::ceil(ascent * scale);
    // descent is negative in stb_truetype, so ascent - descent + gap is the full line pitch,
    // rounded up to whole pixels.
    lineHeight_ = static_cast<int>(std::ceil((ascent - descent + gap) * scale));
    // In a monospaced face every glyph shares this advance, so it also serves for Width and for
    // skipped characters.
    advance_ = glyphs['M' - FirstGlyph].xadvance;

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Atlas rows are single bytes, tightly packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An alpha-only texture, so GL_MODULATE in Draw multiplies the line's colour by glyph
    // coverage.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, AtlasWidth, AtlasHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE, atlas.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

int TextOverlay::Width(const std::vector<TextLine>& lines) const {
    size_t longest = 0;
    for (const TextLine& line : lines) longest = std::max(longest, line.text.size());
    return static_cast<int>(std::ceil(longest * advance_)) + 2 * Margin;
}

void TextOverlay::Draw(int windowWidth, int windowHeight, int x, int y, const std::vector<TextLine>& lines) const {
    // Before a successful Load, or with no lines, nothing is drawn.
    if (texture_ == 0 || lines.empty()) return;
    const float boxWidth = static_cast<float>(Width(lines));
    const float boxHeight = static_cast<float>(lines.size() * lineHeight_ + 2 * Margin);
    const float left = static_cast<float>(x);
    // A negative y places the box's bottom edge |y| pixels above the window's bottom: height 600,
    // y -10, box 100 gives top 490.
    const float top = y >= 0 ? static_cast<float>(y) : windowHeight + y - boxHeight;

    // Saving every attribute lets glPopAttrib restore blend, depth test, texture enable, viewport
    // and colour afterwards.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, windowWidth, windowHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // top = 0 and bottom = windowHeight make y grow downward, matching window pixel coordinates.
    glOrtho(0, windowWidth, windowHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 0.65f);
    glBegin(GL_QUADS);
    glVertex2f(left, top);
    glVertex2f(left + boxWidth, top);
    glVertex2f(left + boxWidth, top + boxHeight);
    glVertex2f(left, top + boxHeight);
    glEnd();

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBegin(GL_QUADS);
    // The first baseline sits one ascent below the top margin.
    float baseline = top + Margin + ascent_;
    for (const TextLine& line : lines) {
        glColor4f(line.red, line.green, line.blue, 1.0f);
        float penX = left + Margin, penY = baseline;
        for (char c : line.text) {
            // The cast keeps bytes above 127 positive, so they fall past GlyphCount and are
            // skipped with one advance, like control characters.
            const int glyph = static_cast<unsigned char>(c) - FirstGlyph;
            if (glyph < 0 || glyph >= GlyphCount) {
                penX += advance_;
                continue;
            }
            stbtt_aligned_quad q;
            // Advances penX by the glyph's own advance; the final 1 selects the OpenGL
            // texel-centre convention.
            stbtt_GetBakedQuad(Glyphs(glyphs_), AtlasWidth, AtlasHeight, glyph, &penX, &penY, &q, 1);
            glTexCoord2f(q.s0, q.t0);
            glVertex2f(q.x0, q.y0);
            glTexCoord2f(q.s1, q.t0);
            glVertex2f(q.x1, q.y0);
            glTexCoord2f(q.s1, q.t1);
            glVertex2f(q.x1, q.y1);
            glTexCoord2f(q.s0, q.t1);
            glVertex2f(q.x0, q.y1);
        }
        baseline += lineHeight_;
    }
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);

    // Matrices are popped in reverse order of their pushes, before the attributes.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}
