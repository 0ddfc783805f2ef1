#pragma once
// The show's sections, marked in the show source itself by comment lines
//     # section BEAT NAME...
// which the show compiler skips like any comment. The studio's timeline,
// its status line and the section keys read them from there.
#include <string>
#include <vector>

struct ShowSection {
    double start;
    std::string name;
};

// The marks in the order of their beats. Lines that only look like a mark
// ("# section" without a number) are plain comments.
std::vector<ShowSection> ReadShowSections(const std::string& sourceText);
