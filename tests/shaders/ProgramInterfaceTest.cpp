/*
 * Checks, for programs 0 to 9, that the parameter and texture-unit tables agree with what the
 * joined stage texts declare. It counts only the exact declaration forms that the regex helpers
 * accept.
 */
#include "render/BindingTables.h"
#include "shaders/ShaderLibrary.h"
#include "tests/shaders/ShaderTestRig.h"

#include <map>
#include <string>

namespace {

std::string ProgramText(int program) {
    std::string text;
    // Concatenates all stages of a program, so a uniform declared in any stage counts.
    for (int s = FirstStage(program); s < FirstStage(program) + StageCount(program); ++s) text += ShaderStageTexts[s];
    return text;
}

}  // namespace

// The engine feeds a node's floats to these locations purely by order; a
// location the text lacks, or one of another width, silently drops values.
TEST(ProgramInterface, EveryParameterPairMeetsAUniformOfItsWidth) {
    for (int program = 0; program < 10; ++program) {
        SCOPED_TRACE("program " + std::to_string(program));
        const auto uniforms = DeclaredFloatUniforms(ProgramText(program));
        const int first = ParamTableStart[program];
        for (int i = first; i < first + ParamTableCount[program]; ++i) {
            const ParamPair pair = ParamTable[i];
            // A map count is 0 or 1, so this fails only when the location is undeclared.
            ASSERT_EQ(uniforms.count(pair.location), 1u) << pair.location;
            EXPECT_EQ(uniforms.at(pair.location), pair.components) << pair.location;
        }
    }
}

TEST(ProgramInterface, EveryTextureUnitMeetsItsSampler) {
    const std::map<int, std::string> expected[10] = {
        {},
        {{0, "in0"}, {1, "in1"}, {2, "in2"}, {3, "in3"}},
        {{0, "pass0_input"}},
        {{0, "input0"}, {1, "input1"}, {2, "particles"}},
        {{1, "bloom"}},
        {{0, "inColor"}},
        {{0, "in_raw"}, {1, "in_glow"}},
        {{0, "inColorDepth"}},
        {{0, "inColorDepth"}, {1, "inHistory"}},
        {{0, "in0"}},
    };
    for (int program = 0; program < 10; ++program) {
        SCOPED_TRACE("program " + std::to_string(program));
        const auto samplers = DeclaredSamplers(ProgramText(program));
        // The whole maps must be equal, so an extra, missing or renamed sampler fails, not only
        // one the unit table uses.
        EXPECT_EQ(samplers, expected[program]);
        const int first = UnitTableStart[program];
        // Each unit in the table must have a declared sampler; a count of 0 means the unit binds
        // nothing.
        for (int i = first; i < first + UnitTableCount[program]; ++i) EXPECT_EQ(samplers.count(UnitTable[i]), 1u) << UnitTable[i];
    }
}
