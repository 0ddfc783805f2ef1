#include "render/BindingTables.h"

#include <string>

#include "graph/Graph.h"
#include "graph/ProgramNode.h"
#include "graph/ProjectLoader.h"
#include "render/NodeTypes.h"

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

// The tables are matched to a program node's inputs purely by order, so a
// table that takes fewer floats or units than the show's node of that program
// gives drops values silently, and one that takes more leaves uniforms unset.
TEST(BindingTables, EveryProgramNodeOfTheShowFillsItsProgramsTablesExactly) {
    RegisterNodeTypes();
    CreateGraph();
    LoadProject();
    int32_t programNodes = 0;
    for (int32_t n = 0; n < TheGraph->nodes.count; ++n) {
        auto* node = dynamic_cast<ProgramNode*>(TheGraph->nodes[n]);
        if (!node) continue;
        ++programNodes;
        const int32_t program = node->program();
        SCOPED_TRACE("node " + std::to_string(n) + ", program " + std::to_string(program));
        ASSERT_GE(program, 0);
        ASSERT_LT(program, ProgramCount);
        int32_t floats = 0, units = 0;
        for (int32_t k = node->firstParamInput(); k < node->inputCount; ++k) {
            if (node->inputs[k].kind == Float) ++floats;
            if (IsUnitKind(node->inputs[k].kind)) ++units;
        }
        int32_t components = 0;
        for (int32_t i = 0; i < ParamTableCount[program]; ++i) components += ParamTable[ParamTableStart[program] + i].components;
        EXPECT_EQ(floats, components);
        EXPECT_EQ(units, UnitTableCount[program]);
    }
    DestroyGraph();
    EXPECT_GT(programNodes, 0);
}
