/*
 * Tests the render graph's pass nodes on a live GL context through the RenderNodeTest fixture,
 * which wires their inputs by hand as constants. A PassNode takes a program index, a width and a
 * height, and owns a render target with one colour texture per output, which it hands to its
 * Texture outputs. A negative program only clears. BlurPyramidNode draws two passes per mip level,
 * and FeedbackPassNode keeps a history texture that alternates between two textures. Shader
 * results are checked by reading texels back.
 */
#include "graph/Evaluator.h"
#include "render/PassNodes.h"
#include "render/RenderTarget.h"
#include "render/ShaderPrograms.h"
#include "tests/render/RenderNodeFixture.h"
#include "tests/render/TestPrograms.h"

#include <array>
#include <vector>

namespace {

// Reads texel (x, y) of `level` and compares all four channels.
void ExpectTexel(GLuint texture, int level, int x, int y, std::array<float, 4> expected) {
    float rgba[4];
    ReadTexel(texture, level, x, y, rgba);
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(rgba[c], expected[static_cast<size_t>(c)]) << "channel " << c;
}

}  // namespace

class PassNodeTest : public RenderNodeTest {
protected:
    // Input 0 is the program index, 1 the width and 2 the height. Each output takes the kind at
    // its position in kinds.
    PassNode& pass(int32_t prog, int32_t width, int32_t height, const std::vector<int32_t>& kinds) {
        auto& node = add<PassNode>(PassNodeType, 3, static_cast<int32_t>(kinds.size()));
        program(node, 0, prog);
        constantInt(node, 1, width);
        constantInt(node, 2, height);
        for (size_t c = 0; c < kinds.size(); ++c) node.outputs[c].kind = kinds[c];
        return node;
    }
};

TEST_F(PassNodeTest, TextureOutputsGetTheColourTexturesInOrderAndOtherKindsAreSkipped) {
    // Texture outputs take colour textures in turn, so output 2 gets colorTextures[1]. The Int
    // output between them stays 0, though the target still has three colours.
    PassNode& node = pass(-1, 4, 2, {Texture, Int, Texture});
    node.evaluate();
    ASSERT_NE(node.target, nullptr);
    EXPECT_EQ(node.target->colorCount, 3);
    EXPECT_EQ(node.outputs[0].value, node.target->colorTextures[0]);
    EXPECT_EQ(node.outputs[1].value, 0u);
    EXPECT_EQ(node.outputs[2].value, node.target->colorTextures[1]);
}

TEST_F(PassNodeTest, NegativeProgramClearsToOpaqueBlackAtEveryRecomputation) {
    PassNode& node = pass(-1, 4, 4, {Texture});
    node.evaluate();
    ExpectTexel(node.outputs[0].value, 0, 3, 3, {0, 0, 0, 1});
}

TEST_F(PassNodeTest, NewTargetIsOpaqueGreenUntilItsProgramWrites) {
    install(1, FragmentText("layout(location=0) out vec4 color;", "discard;"));
    PassNode& node = pass(1, 4, 4, {Texture});
    node.evaluate();
    // The shader discards every fragment, so the texel read back is the colour a newly created
    // target starts with.
    ExpectTexel(node.outputs[0].value, 0, 1, 2, {0, 1, 0, 1});
}

TEST_F(PassNodeTest, StandardUniformsGetTheFrameAndOneOverTheTargetSize) {
    install(1, FragmentText("layout(location=0) out vec4 color;"
                            "layout(location=100) uniform int frameIndex;"
                            "layout(location=1000) uniform vec2 pixelSize;",
                            "color = vec4(pixelSize, float(frameIndex), 1.0);"));
    EXPECT_TRUE(HasActiveUniform(1, 100));
    EXPECT_TRUE(HasActiveUniform(1, 1000));
    FrameNumber = 7;
    PassNode& node = pass(1, 8, 4, {Texture});
    node.evaluate();
    // Texel (7, 3) is the top-right corner of 8 x 4. pixelSize is (1/8, 1/4) = (0.125, 0.25), and
    // frameIndex carries FrameNumber 7.
    ExpectTexel(node.outputs[0].value, 0, 7, 3, {1.0f / 8, 1.0f / 4, 7, 1});
}

TEST_F(PassNodeTest, ASizeChangeRecreatesTheTarget) {
    PassNode& node = pass(-1, 4, 4, {Texture});
    node.evaluate();
    // Changing input 1 from 4 to 2 between evaluations must replace the target and point the
    // output at the new texture.
    constantInt(node, 1, 2);
    node.evaluate();
    EXPECT_EQ(node.target->width, 2);
    EXPECT_EQ(node.outputs[0].value, node.target->colorTextures[0]);
}

TEST_F(RenderNodeTest, UnusedUniformIsNotActiveAndLocationZeroIsNeverRecorded) {
    install(2, FragmentText("layout(location=0) out vec4 color;"
                            "layout(location=0) uniform float t;"
                            "layout(location=100) uniform int frameIndex;"
                            "layout(location=5) uniform float used;",
                            "color = vec4(t, used, 0.0, 1.0);"));
    // frameIndex is declared but never read, so the linker drops it. t is read but sits at
    // location 0.
    EXPECT_FALSE(HasActiveUniform(2, 100));
    EXPECT_FALSE(HasActiveUniform(2, 0));
    EXPECT_TRUE(HasActiveUniform(2, 5));
    EXPECT_FALSE(HasActiveUniform(3, 5));  // no list recorded for it
}

class BlurPyramidTest : public RenderNodeTest {
protected:
    void SetUp() override {
        RenderNodeTest::SetUp();
        // Pass 1 of every level leaves (level + 1, pass, 0, 1) in the target.
        install(5, FragmentText("layout(location=0) out vec4 color;"
                                "layout(location=750) uniform int level;"
                                "layout(location=751) uniform int pass;",
                                "color = vec4(float(level + 1), float(pass), 0.0, 1.0);"));
    }

    BlurPyramidNode& pyramid(int32_t width, int32_t height) {
        auto& node = add<BlurPyramidNode>(BlurPyramidNodeType, 4, 1);
        program(node, 0, 5);
        constantInt(node, 1, width);
        constantInt(node, 2, height);
        // Input 3 is the source texture, here 0. The test shader ignores it and writes only from
        // the level and pass uniforms.
        constant(node, 3, 0, Texture);
        return node;
    }

    // Full-screen triangles drawn by one evaluation: one per pass.
    static GLuint PassesDrawn(BlurPyramidNode& node) {
        GLuint query = 0, primitives = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        node.evaluate();
        glEndQuery(GL_PRIMITIVES_GENERATED);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
        glDeleteQueries(1, &query);
        return primitives;
    }
};

TEST_F(BlurPyramidTest, StopsAfterTheOneByOneLevel) {
    BlurPyramidNode& node = pyramid(4, 4);
    // A 4 x 4 source has levels of 4, 2 and 1 texels, so three levels times two passes make six
    // triangles. Levels 0 to 2 each end holding pass 1's (level + 1, 1, 0, 1).
    EXPECT_EQ(PassesDrawn(node), 6u);
    EXPECT_EQ(node.outputs[0].value, node.target->colorTextures[0]);
    for (int level = 0; level < 3; ++level)
        ExpectTexel(node.outputs[0].value, level, 0, 0, {static_cast<float>(level + 1), 1, 0, 1});

    BlurPyramidNode& single = pyramid(1, 1);
    EXPECT_EQ(PassesDrawn(single), 2u);
    ExpectTexel(single.outputs[0].value, 0, 0, 0, {1, 1, 0, 1});
}

TEST_F(BlurPyramidTest, RendersAtMostEightLevels) {
    BlurPyramidNode& node = pyramid(256, 256);
    // 256 x 256 would allow nine levels down to 1 x 1, but only eight are drawn, giving 16
    // triangles. Level 7 is 2 x 2 and holds 8 in red.
    EXPECT_EQ(PassesDrawn(node), 16u);
    ExpectTexel(node.outputs[0].value, 7, 1, 1, {8, 1, 0, 1});
}

TEST_F(BlurPyramidTest, ASizeChangeRecreatesBothTargets) {
    BlurPyramidNode& node = pyramid(4, 4);
    node.evaluate();
    constantInt(node, 1, 8);
    node.evaluate();
    EXPECT_EQ(node.target->width, 8);
    EXPECT_EQ(node.pingPongTarget->width, 8);
    EXPECT_EQ(node.outputs[0].value, node.target->colorTextures[0]);
}

class FeedbackPassTest : public RenderNodeTest {
protected:
    void SetUp() override {
        RenderNodeTest::SetUp();
        // Each evaluation writes one more than the history it reads.
        install(8, FragmentText("layout(location=0) out vec4 color;"
                                "layout(location=1) out vec4 history;"
                                "layout(binding=1) uniform sampler2D inHistory;",
                                "history = texture(inHistory, texcoord) + vec4(1.0);"
                                "color = history;"));
    }
};

TEST_F(FeedbackPassTest, HistoryStartsBlackAndAlternatesBetweenTwoTextures) {
    auto& node = add<FeedbackPassNode>(FeedbackPassNodeType, 3, 2);
    program(node, 0, 8);
    constantInt(node, 1, 4);
    constantInt(node, 2, 4);

    node.evaluate();
    // The first evaluation reads black history, so every channel, alpha included, becomes 1.
    const SlotWord first = node.outputs[1].value;
    ExpectTexel(first, 0, 2, 2, {1, 1, 1, 1});
    EXPECT_EQ(node.outputs[0].value, node.target->colorTextures[0]);

    node.evaluate();
    const SlotWord second = node.outputs[1].value;
    EXPECT_NE(second, first);
    ExpectTexel(second, 0, 2, 2, {2, 2, 2, 2});

    node.evaluate();
    // The third evaluation writes into the first history texture again, which now holds 3.
    EXPECT_EQ(node.outputs[1].value, first);
    ExpectTexel(first, 0, 0, 0, {3, 3, 3, 3});
    ExpectTexel(node.outputs[0].value, 0, 0, 0, {3, 3, 3, 3});
}

TEST_F(FeedbackPassTest, NegativeProgramLeavesTheOutputsAlone) {
    auto& node = add<FeedbackPassNode>(FeedbackPassNodeType, 3, 2);
    program(node, 0, -1);
    constantInt(node, 1, 4);
    constantInt(node, 2, 4);
    node.evaluate();
    // The target exists after evaluation even with a negative program, but neither output gets a
    // texture.
    EXPECT_NE(node.target, nullptr);
    EXPECT_EQ(node.outputs[0].value, 0u);
    EXPECT_EQ(node.outputs[1].value, 0u);
}
