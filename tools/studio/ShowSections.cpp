/*
 * Scans the show text line by line for section marks and returns them sorted by beat.
 */
#include "tools/studio/ShowSections.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

std::vector<ShowSection> ReadShowSections(const std::string& sourceText) {
    std::vector<ShowSection> sections;
    std::istringstream lines(sourceText);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string hash, verb, beat;
        // The mark needs the three whitespace-separated words #, section and a beat, so "#section
        // 4" is not a mark.
        if (!(words >> hash >> verb >> beat) || hash != "#" || verb != "section") continue;
        char* end = nullptr;
        const double start = std::strtod(beat.c_str(), &end);
        // The beat must be the whole word, finite and not below zero; "12x", "inf" or "-1" is
        // skipped.
        if (end == beat.c_str() || *end != 0 || !std::isfinite(start) || start < 0) continue;
        std::string name;
        std::getline(words >> std::ws, name);
        while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
        sections.push_back({start, name});
    }
    // stable_sort keeps marks with the same beat in file order.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const ShowSection& a, const ShowSection& b) { return a.start < b.start; });
    return sections;
}
