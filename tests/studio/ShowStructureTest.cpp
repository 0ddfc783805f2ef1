// Which saves the studio can take into the running graph in place (values
// only) and which need a new graph (anything that changes its shape).
#include "tools/project/SourceParser.h"
#include "tools/studio/ShowBuild.h"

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

}  // namespace

TEST(ShowStructure, ValuesGoInPlaceAndShapesNeedANewGraph) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        bool sameStructure;
    };
    const Case cases[] = {
        {"a constant", "in cg_global_gain float 1 1 1", "in cg_global_gain float 0.5 1 1", true},
        {"a curve key", "key 16 : 0 90 140  0 -0.6 -1  0 1 0  55", "key 16 : 0 80 140  0 -0.6 -1  0 1 0  50", true},
        {"a connection", "in picture texture <- bloomComposite.picture", "in picture texture <- lensDirt.picture",
         false},
        {"a connection made a constant", "in picture texture <- bloomComposite.picture", "in picture texture 0",
         false},
        {"a picture's file", "file \"data/titlecard.png\"", "file \"data/other.png\"", false},
        {"one more node", "node clock TimeNode", "node spare ValueNode\n  in v float 1\n  out v float\n\nnode clock TimeNode",
         false},
    };
    const std::string original = ShowSource();
    const project::Project base = project::ParseSource(original, "show.project");
    for (const Case& c : cases) {
        std::string text = original;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.name;
        text.replace(at, std::string(c.from).size(), c.to);
        try {
            EXPECT_EQ(SameStructure(base, project::ParseSource(text, "show.project")), c.sameStructure) << c.name;
        } catch (const project::ProjectError& error) {
            ADD_FAILURE() << c.name << ": " << error.message;
        }
    }
}
