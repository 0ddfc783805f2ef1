#include "render/BindingTables.h"

#include <gtest/gtest.h>

// The tables are laid end to end; a slip in transcription shows up as a start
// that does not follow its predecessor or as a wrong component total.
TEST(BindingTables, StartsFollowTheCountsAndCoverTheWholeTables) {
    for (int p = 1; p < ProgramCount; ++p) {
        EXPECT_EQ(ParamTableStart[p], ParamTableStart[p - 1] + ParamTableCount[p - 1]) << "program " << p;
        EXPECT_EQ(UnitTableStart[p], UnitTableStart[p - 1] + UnitTableCount[p - 1]) << "program " << p;
    }
    EXPECT_EQ(ParamTableStart[10] + ParamTableCount[10], ParamTableSize);
    EXPECT_EQ(UnitTableStart[10] + UnitTableCount[10], UnitTableSize);
}

TEST(BindingTables, EachProgramTakesItsNumberOfFloatComponents) {
    const int expected[ProgramCount] = {23, 1, 4, 4, 24, 0, 3, 21, 20, 32, 129};
    for (int p = 0; p < ProgramCount; ++p) {
        int components = 0;
        for (int i = 0; i < ParamTableCount[p]; ++i) {
            const ParamPair& pair = ParamTable[ParamTableStart[p] + i];
            EXPECT_GE(pair.components, 1);
            EXPECT_LE(pair.components, 4);
            components += pair.components;
        }
        EXPECT_EQ(components, expected[p]) << "program " << p;
    }
}

TEST(BindingTables, SpotChecksAgainstTheShaderTexts) {
    // Program 9 opens with three vec3 at 900 to 902; program 4's only texture goes to unit 1.
    EXPECT_EQ(ParamTable[ParamTableStart[9]].location, 900);
    EXPECT_EQ(ParamTable[ParamTableStart[9] + 2].components, 3);
    EXPECT_EQ(UnitTable[UnitTableStart[4]], 1);
    EXPECT_EQ(ParamTable[ParamTableSize - 1].location, 210);
    EXPECT_EQ(UnitTable[UnitTableSize - 1], 4);
}
