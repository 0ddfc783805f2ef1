/*
 * Tests the layout of the shader stage table and the walk that compiles every program from it.
 * Program 0 takes a vertex, a geometry and a fragment stage, and each later program takes a
 * vertex-fragment pair. The compile test passes one cursor through `CompileProgram` for every
 * program in order and checks that the cursor ends at the table's end.
 */
#include "render/ShaderPrograms.h"
#include "shaders/ShaderLibrary.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

TEST(StageTable, ProgramZeroHasThreeStagesAndTheRestAFullscreenPair) {
    EXPECT_EQ(StageTable[0].type, static_cast<GLenum>(GL_VERTEX_SHADER));
    EXPECT_EQ(StageTable[1].type, static_cast<GLenum>(GL_GEOMETRY_SHADER));
    EXPECT_EQ(StageTable[2].type, static_cast<GLenum>(GL_FRAGMENT_SHADER));
    // Starts after program 0's three entries and steps by two, so each iteration checks one
    // vertex-fragment pair.
    for (int entry = 3; entry < StageTableSize; entry += 2) {
        EXPECT_EQ(StageTable[entry].type, static_cast<GLenum>(GL_VERTEX_SHADER));
        EXPECT_EQ(StageTable[entry + 1].type, static_cast<GLenum>(GL_FRAGMENT_SHADER));
    }
    // Entry i must point at text i, so the table and the text array stay index-aligned.
    for (int entry = 0; entry < StageTableSize; ++entry) EXPECT_EQ(StageTable[entry].text, &ShaderStageTexts[entry]);
    int total = 0;
    for (int count : StageCounts) total += count;
    EXPECT_EQ(total, StageTableSize);
}

TEST(CompileProgram, EveryProgramGetsANameAndTheCursorWalksTheWholeTable) {
    ASSERT_TRUE(RequireGlContext());
    int cursor = 0;
    for (int p = 0; p < ProgramCount; ++p) {
        CompileProgram(p, cursor);
        // A program that failed to link still keeps its name.
        EXPECT_NE(programIds[p], 0u) << "program " << p;
        if (p == 0) {
            // After program 0 the cursor has moved past its three stages.
            EXPECT_EQ(cursor, 3);
        }
    }
    EXPECT_EQ(cursor, StageTableSize);
    glUseProgram(0);
    for (uint32_t& program : programIds) {
        glDeleteProgram(program);
        program = 0;
    }
    // Drains the GL error queue so errors left by these calls cannot fail a later test's checks.
    while (glGetError() != GL_NO_ERROR) {
    }
}
