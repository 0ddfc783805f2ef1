// zelvane-cards FONT_DIR OUTPUT_DIR
// Draws the show's seven picture cards into OUTPUT_DIR.
#include "tools/cards/ShowCards.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "zelvane-cards: usage: zelvane-cards FONT_DIR OUTPUT_DIR\n");
        return 1;
    }
    std::string error;
    if (!DrawShowCards(argv[1], argv[2], error)) {
        std::fprintf(stderr, "zelvane-cards: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
