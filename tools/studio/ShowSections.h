#pragma once
// The show's sections as the storyboard plans them, in beats.
#include <string_view>
#include <vector>

struct ShowSection {
    double start;
    std::string_view name;
};

// In order; the last entry marks the end of the show.
inline const std::vector<ShowSection>& ShowSections() {
    static const std::vector<ShowSection> sections = {
        {0, "Intro"}, {16, "Build"}, {32, "Theme A"}, {64, "Break"}, {80, "Theme B"}, {128, "Outro"}, {143, "End"},
    };
    return sections;
}
