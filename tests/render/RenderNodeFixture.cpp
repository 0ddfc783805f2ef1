/*
 * SetUp gives each test a new graph and fixed frame, display and render sizes. TearDown checks
 * that evaluation left the default framebuffer bound, no program or vertex array, depth testing
 * off and the window viewport in place. Only then does it destroy the graph and the programs the
 * test installed.
 */
#include "tests/render/RenderNodeFixture.h"

#include "base/DisplaySize.h"
#include "graph/Evaluator.h"
#include "render/NodeTypes.h"
#include "render/ShaderPrograms.h"
#include "tests/render/TestPrograms.h"
#include "tests/support/GlTestContext.h"

GLint GlInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void RenderNodeTest::SetUp() {
    ASSERT_TRUE(RequireGlContext());
    RegisterNodeTypes();
    CreateGraph();
    FrameNumber = 0;
    DisplayWidth = 64;
    DisplayHeight = 64;
    RenderWidth = 48;
    RenderHeight = 36;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(WindowViewport[0], WindowViewport[1], WindowViewport[2], WindowViewport[3]);
    // Drains errors left by earlier GL calls, so a test's error checks see only its own.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void RenderNodeTest::TearDown() {
    EXPECT_EQ(GlInteger(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(GlInteger(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(GlInteger(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(viewport[i], WindowViewport[i]);

    DestroyGraph();
    for (int32_t index : installed_) {
        glDeleteProgram(programIds[index]);
        programIds[index] = 0;
    }
    // Returns to texture unit 0 so the next test starts there.
    glActiveTexture(GL_TEXTURE0);
}

int32_t RenderNodeTest::indexOf(const Node& node) {
    for (int32_t i = 0; i < TheGraph->nodes.count; ++i)
        if (TheGraph->nodes[i] == &node) return i;
    ADD_FAILURE() << "node not in the graph";
    return -1;
}

void RenderNodeTest::install(int32_t index, const std::string& fragmentText, const char* vertexText) {
    programIds[index] = BuildTestProgram(vertexText ? vertexText : TestFullscreenVertexText, fragmentText.c_str());
    RecordActiveUniforms(index);
    installed_.push_back(index);
}
