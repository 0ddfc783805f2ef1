#include "tools/cards/ShowCards.h"

#include "tools/cards/TextDraw.h"

namespace {

// Text sits at 0.9 of full white: the bloom then lifts it a little without
// smearing it. The grade's gain, not the card, makes it read as white.
constexpr float TextLevel = 0.9f;
constexpr float WarmWhite[3] = {1.0f, 0.95f, 0.86f};
constexpr float White[3] = {1.0f, 1.0f, 1.0f};
constexpr float CentreX = CardWidth / 2.0f;

// Strokes stay at least about 7 pixels wide, so every letter (the dot of an
// "i" too) survives the picture being shown at a quarter of its size.
struct Fonts {
    Font regular;
    Font bold;
};

void DrawTitle(Canvas& canvas, const Fonts& fonts) {
    const float height = 160.0f, spacing = 56.0f, baseline = 830.0f;
    fonts.regular.DrawCentred(canvas, "ZELVANE", height, spacing, CentreX, baseline, TextLevel);
    const float width = fonts.regular.Measure("ZELVANE", height, spacing);
    DrawRule(canvas, CentreX, baseline + 44.0f, width, 6.0f, 0.8f);
}

void DrawSubtitle(Canvas& canvas, const Fonts& fonts, const char* text) {
    fonts.bold.DrawCentred(canvas, text, 64.0f, 2.0f, CentreX, CardHeight - 118.0f, TextLevel);
}

void DrawEnd(Canvas& canvas, const Fonts& fonts) {
    const float spacing = 36.0f;
    fonts.regular.DrawCentred(canvas, "ZELVANE", 112.0f, spacing, CentreX, 560.0f, TextLevel);
    DrawRule(canvas, CentreX, 600.0f, 360.0f, 5.0f, 0.8f);
    fonts.bold.DrawCentred(canvas, "code \xC2\xB7 music \xC2\xB7 pictures: the Zelvane team", 40.0f, 1.0f, CentreX,
                           680.0f, TextLevel);
    fonts.bold.DrawCentred(canvas, "thanks for watching", 40.0f, 1.0f, CentreX, 750.0f, TextLevel);
}

void DrawCueDot(Canvas& canvas) {
    // About 4% of the picture's height across, in the upper right corner.
    const float radius = CardHeight * 0.02f;
    DrawDisc(canvas, CardWidth - 96.0f, 96.0f, radius, 2.5f, 0.9f);
}

}  // namespace

bool DrawShowCards(const std::string& fontDir, const std::string& outDir, std::string& error) {
    Fonts fonts;
    const std::string regularPath = fontDir + "/DejaVuSans.ttf";
    const std::string boldPath = fontDir + "/DejaVuSans-Bold.ttf";
    if (!fonts.regular.Load(regularPath)) return error = "cannot load font " + regularPath, false;
    if (!fonts.bold.Load(boldPath)) return error = "cannot load font " + boldPath, false;

    struct Card {
        const char* name;
        const float* tint;
        const char* subtitle;  // null for the cards drawn by their own function
        void (*draw)(Canvas&, const Fonts&);
    };
    const Card cards[] = {
        {"titlecard", WarmWhite, nullptr, DrawTitle},
        {"demoscener", White, "a demoscener", nullptr},
        {"capitalcity", White, "came to the capital city", nullptr},
        {"education", White, "for an education", nullptr},
        {"democrity", White, "and found democrity", nullptr},
        {"cutmarker", White, nullptr, [](Canvas& canvas, const Fonts&) { DrawCueDot(canvas); }},
        {"endcard", WarmWhite, nullptr, DrawEnd},
    };
    for (const Card& card : cards) {
        Canvas canvas(CardWidth, CardHeight);
        if (card.subtitle)
            DrawSubtitle(canvas, fonts, card.subtitle);
        else
            card.draw(canvas, fonts);
        const std::string path = outDir + "/" + card.name + ".png";
        if (!WritePng(canvas, card.tint, path)) return error = "cannot write " + path, false;
    }
    return true;
}
