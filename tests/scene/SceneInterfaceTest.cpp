/*
 * Checks that the scene program's binding tables agree with the uniforms and samplers declared in
 * its fragment text. Each parameter pair in the program's slice of ParamTable must name a declared
 * float uniform of the same width. Each entry in its slice of UnitTable must name a declared
 * sampler unit.
 */
#include "render/BindingTables.h"
#include "tests/scene/SceneFixture.h"
#include "tests/shaders/ShaderTestRig.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace scenetest;

// The engine feeds the node's floats to these locations purely by order; a
// location the text lacks, or one with another width, silently drops values.
TEST(SceneInterface, EveryParameterPairMeetsAUniformOfItsWidth) {
    const std::map<int, int> uniforms = DeclaredFloatUniforms(SceneFragmentText());
    // The program's pairs run from ParamTableStart up to ParamTableStart plus ParamTableCount, and
    // the units below are picked from UnitTable the same way.
    const int first = ParamTableStart[SceneProgramIndex];
    int components = 0;
    for (int i = first; i < first + ParamTableCount[SceneProgramIndex]; ++i) {
        const ParamPair pair = ParamTable[i];
        SCOPED_TRACE(pair.location);
        // This is an ASSERT rather than an EXPECT because at() on the next line would throw for a
        // missing location.
        ASSERT_EQ(uniforms.count(pair.location), 1u);
        EXPECT_EQ(uniforms.at(pair.location), pair.components);
        components += pair.components;
    }
    // The widths must sum to exactly 129, so a pair left out of the table fails here even when
    // every listed pair matches.
    EXPECT_EQ(components, 129);
}

TEST(SceneInterface, EveryTextureUnitMeetsASamplerOfTheText) {
    const std::map<int, std::string> samplers = DeclaredSamplers(SceneFragmentText());
    const std::map<int, std::string> expected = {{0, "Font"},
                                                 {1, "gbuffer_colorDepth"},
                                                 {2, "gbuffer_normalMetallic"},
                                                 {3, "gbuffer_emissiveRoughness"},
                                                 {4, "inClearcoatnormalClearcoat"}};
    // Comparing the whole maps also fails on any extra or missing sampler, not only on a wrong
    // name.
    EXPECT_EQ(samplers, expected);
    const int first = UnitTableStart[SceneProgramIndex];
    // Each unit listed for the program must be one of the sampler units declared above.
    for (int i = first; i < first + UnitTableCount[SceneProgramIndex]; ++i)
        EXPECT_EQ(samplers.count(UnitTable[i]), 1u) << UnitTable[i];
}
