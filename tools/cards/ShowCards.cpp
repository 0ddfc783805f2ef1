#include "tools/cards/ShowCards.h"

#include "tools/cards/TextDraw.h"

namespace {

// Text sits at 0.8-0.9 of full white: the bloom then lifts it a little
// without smearing it.
constexpr float TextLevel = 0.86f;
constexpr float WarmWhite[3] = {1.0f, 0.95f, 0.86f};
constexpr float White[3] = {1.0f, 1.0f, 1.0f};
constexpr float CentreX = CardWidth / 2.0f;

struct Fonts {
    Font thin;
    Font regular;
};

void DrawTitle(Canvas& canvas, const Fonts& fonts) {
    const float height = 150.0f, spacing = 60.0f, baseline = 820.0f;
    fonts.thin.DrawCentred(canvas, "ZELVANE", height, spacing, CentreX, baseline, TextLevel);
    const float width = fonts.thin.Measure("ZELVANE", height, spacing);
    DrawRule(canvas, CentreX, baseline + 42.0f, width, 2.0f, 0.7f);
}

void DrawSubtitle(Canvas& canvas, const Fonts& fonts, const char* text) {
    fonts.regular.DrawCentred(canvas, text, 56.0f, 1.0f, CentreX, CardHeight - 118.0f, TextLevel);
}

void DrawEnd(Canvas& canvas, const Fonts& fonts) {
    const float spacing = 34.0f;
    fonts.thin.DrawCentred(canvas, "ZELVANE", 96.0f, spacing, CentreX, 520.0f, TextLevel);
    DrawRule(canvas, CentreX, 560.0f, 320.0f, 1.5f, 0.6f);
    fonts.regular.DrawCentred(canvas, "code \xC2\xB7 music \xC2\xB7 pictures: the Zelvane team", 36.0f, 0.5f, CentreX,
                              630.0f, 0.8f);
    fonts.regular.DrawCentred(canvas, "thanks for watching", 36.0f, 0.5f, CentreX, 690.0f, 0.8f);
}

void DrawCueDot(Canvas& canvas) {
    // About 4% of the picture's height across, in the upper right corner.
    const float radius = CardHeight * 0.02f;
    DrawDisc(canvas, CardWidth - 96.0f, 96.0f, radius, 2.5f, 0.9f);
}

}  // namespace

bool DrawShowCards(const std::string& fontDir, const std::string& outDir, std::string& error) {
    Fonts fonts;
    const std::string thinPath = fontDir + "/DejaVuSans-ExtraLight.ttf";
    const std::string regularPath = fontDir + "/DejaVuSans.ttf";
    if (!fonts.thin.Load(thinPath)) return error = "cannot load font " + thinPath, false;
    if (!fonts.regular.Load(regularPath)) return error = "cannot load font " + regularPath, false;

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
