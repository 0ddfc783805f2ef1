// Which saves the studio can take into the running graph in place (values
// only) and which need a new graph (anything that changes its shape).
#include "tools/project/SourceParser.h"
#include "tools/common/ShowBuild.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string ShowSource() {
    std::ifstream in(ZELVANE_SOURCE_DIR "/show/show.project", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole line of the show source that starts with `start` (leading blanks
// aside), so the cases follow the show as it is tuned.
std::string LineStartingWith(const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.compare(first, start.size(), start) == 0) return line.substr(first);
    }
    ADD_FAILURE() << "no line starts with " << start;
    return start;
}

// The same key with another field of view (its last number).
std::string WithOtherFieldOfView(const std::string& key) {
    const size_t last = key.find_last_of(' ');
    return key.substr(0, last + 1) + (key.substr(last + 1) == "45" ? "50" : "45");
}

}  // namespace

TEST(ShowStructure, ValuesGoInPlaceAndShapesNeedANewGraph) {
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        bool sameStructure;
    };
    const std::string original = ShowSource();
    const std::string gain = LineStartingWith(original, "in cg_global_gain float ");
    const std::string key = LineStartingWith(original, "key 16 : ");
    const Case cases[] = {
        {"a constant", gain, "in cg_global_gain float 0.5 1 1", true},
        {"a curve key", key, WithOtherFieldOfView(key), true},
        {"a connection", "in picture texture <- bloomComposite.picture", "in picture texture <- lensDirt.picture",
         false},
        {"a connection made a constant", "in picture texture <- bloomComposite.picture", "in picture texture 0",
         false},
        {"a picture's file", "file \"data/titlecard.png\"", "file \"data/other.png\"", false},
        {"one more node", "node clock TimeNode", "node spare ValueNode\n  in v float 1\n  out v float\n\nnode clock TimeNode",
         false},
    };
    const project::Project base = project::ParseSource(original, "show.project");
    for (const Case& c : cases) {
        std::string text = original;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.name;
        text.replace(at, c.from.size(), c.to);
        try {
            EXPECT_EQ(SameStructure(base, project::ParseSource(text, "show.project")), c.sameStructure) << c.name;
        } catch (const project::ProjectError& error) {
            ADD_FAILURE() << c.name << ": " << error.message;
        }
    }
}
