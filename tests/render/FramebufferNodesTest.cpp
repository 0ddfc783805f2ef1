/*
 * Evaluates framebuffer nodes one at a time, against the fixture's window and small render
 * targets, and checks the pixels and texels they leave behind. A render target node turns width,
 * height, colour count and depth flag into a target and outputs its framebuffer, width and height.
 * Clear, draw and attachment nodes take that framebuffer, or the window, as an input, and they do
 * nothing with -1 or a constant framebuffer. Draw nodes get pixelSize from what they draw into:
 * the centred picture in the window, or colour attachment 0 of a target.
 */
#include "render/FramebufferNodes.h"
#include "render/Mesh.h"
#include "render/MeshNode.h"
#include "render/RenderTarget.h"
#include "tests/render/RenderNodeFixture.h"
#include "tests/render/TestPrograms.h"

namespace {

// Tolerance defaults to 0, so checks for cleared black are exact.
void ExpectPixel(int x, int y, std::array<float, 4> expected, float tolerance = 0.0f) {
    float rgba[4];
    ReadPixel(x, y, rgba);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(rgba[c], expected[static_cast<size_t>(c)], tolerance) << "(" << x << ", " << y << ") channel " << c;
}

// Reads level 0 of the texture; EXPECT_FLOAT_EQ allows only a few units in the last place, so
// values such as 1/1440 must arrive unrounded.
void ExpectTexel(GLuint texture, int x, int y, std::array<float, 4> expected) {
    float rgba[4];
    ReadTexel(texture, 0, x, y, rgba);
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(rgba[c], expected[static_cast<size_t>(c)]) << "channel " << c;
}

// One step of an 8-bit channel, for colours such as 0.2 that an 8-bit pixel cannot hold exactly.
const float Tolerance8Bit = 1.0f / 255.0f;

}  // namespace

class FramebufferNodes : public RenderNodeTest {
protected:
    // Inputs 0 to 3 are width, height, colour count and depth flag; output 0 is the framebuffer,
    // and outputs 1 and 2 report width and height.
    RenderTargetNode& targetNode(int32_t width, int32_t height, int32_t colors, int32_t depth) {
        auto& node = add<RenderTargetNode>(RenderTargetNodeType, 4, 3, Int);
        node.outputs[0].kind = Framebuffer;
        constantInt(node, 0, width);
        constantInt(node, 1, height);
        constantInt(node, 2, colors);
        constantInt(node, 3, depth);
        return node;
    }

    // Inputs 0 to 2 are the clear colour and 3 is the depth flag; input 4, the framebuffer, is
    // left for the caller to connect.
    ClearNode& clearNode(float r, float g, float b, int32_t depth) {
        auto& node = add<ClearNode>(ClearNodeType, 5, 1, Framebuffer);
        constantFloat(node, 0, r);
        constantFloat(node, 1, g);
        constantFloat(node, 2, b);
        constantInt(node, 3, depth);
        return node;
    }

    // Input 1, the framebuffer, is left for the caller.
    DrawNode& drawNode(int32_t prog) {
        auto& node = add<DrawNode>(DrawNodeType, 2, 1, Framebuffer);
        program(node, 0, prog);
        return node;
    }

    // The program writes pixelSize times scale into red and green, so a scale equal to the
    // picture's size turns every covered pixel yellow.
    void installPixelSizeProgram(int32_t index, const char* scale) {
        install(index, FragmentText("layout(location=0) out vec4 color;"
                                    "layout(location=1000) uniform vec2 pixelSize;",
                                    std::string("color = vec4(pixelSize * ") + scale + ", 0.0, 1.0);"));
    }
};

TEST_F(FramebufferNodes, ClearingTheWindowClearsOutsideThePictureToo) {
    ClearNode& clear = clearNode(0.0f, 0.0f, 0.0f, 1);
    window(clear, 4);
    clear.evaluate();
    ClearNode& colour = clearNode(0.2f, 0.4f, 0.6f, 1);
    window(colour, 4);
    colour.evaluate();
    // Both a corner and the centre take the second colour, so the clear reaches outside the
    // picture as well.
    ExpectPixel(0, 0, {0.2f, 0.4f, 0.6f, 1.0f}, Tolerance8Bit);
    ExpectPixel(32, 32, {0.2f, 0.4f, 0.6f, 1.0f}, Tolerance8Bit);
    // A clear with depth flag 1 leaves depth writes switched on.
    EXPECT_EQ(GlInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
}

TEST_F(FramebufferNodes, DrawingIntoTheWindowStaysInsideTheCentredPicture) {
    ClearNode& clear = clearNode(0.0f, 0.0f, 0.0f, 1);
    window(clear, 4);
    clear.evaluate();
    // Multiplying by (48, 36) gives 1 only if pixelSize is exactly one over the picture's size.
    installPixelSizeProgram(9, "vec2(48.0, 36.0)");
    DrawNode& draw = drawNode(9);
    window(draw, 1);
    draw.evaluate();
    // pixelSize is (1/48, 1/36): the picture's size, not the window's.
    ExpectPixel(8, 14, {1, 1, 0, 1}, Tolerance8Bit);
    ExpectPixel(55, 49, {1, 1, 0, 1}, Tolerance8Bit);
    // Columns 8 to 55 and rows 14 to 49, 48 by 36 pixels, are covered; column 7 and row 50, just
    // outside, must still be exact black.
    ExpectPixel(7, 14, {0, 0, 0, 1});
    ExpectPixel(8, 50, {0, 0, 0, 1});
}

TEST_F(FramebufferNodes, DrawingIntoATargetGetsItsSizeFromColourAttachmentZero) {
    // One colour attachment and no depth.
    RenderTargetNode& target = targetNode(1440, 1080, 1, 0);
    target.evaluate();
    // With a scale of 1, each texel holds pixelSize itself.
    installPixelSizeProgram(9, "1.0");
    DrawNode& draw = drawNode(9);
    connect(draw, 1, target, 0, Framebuffer);
    draw.evaluate();

    auto& attachment = add<AttachmentNode>(AttachmentNodeType, 2, 2);
    constantInt(attachment, 0, 0);
    connect(attachment, 1, target, 0, Framebuffer);
    attachment.evaluate();
    EXPECT_EQ(attachment.outputs[0].value, target.target->colorTextures[0]);
    // The last texel holds (1/1440, 1/1080), so both the drawn area and pixelSize followed the
    // target's attachment, not the window.
    ExpectTexel(attachment.outputs[0].value, 1439, 1079, {1.0f / 1440, 1.0f / 1080, 0, 1});
}

TEST_F(FramebufferNodes, BadTargetParametersDisableTheChainAndKeepTheOldTarget) {
    RenderTargetNode& target = targetNode(4, 4, 2, 0);
    target.evaluate();
    RenderTarget* kept = target.target;
    // A colour count of 17 is refused.
    constantInt(target, 2, 17);
    target.evaluate();
    // Output 0 becomes -1 to mark the failure, while the earlier target object is kept.
    EXPECT_EQ(target.outputs[0].value, static_cast<SlotWord>(-1));
    EXPECT_EQ(target.target, kept);

    // Downstream framebuffer nodes do nothing with -1.
    ClearNode& clear = clearNode(1, 1, 1, 1);
    connect(clear, 4, target, 0, Framebuffer);
    clear.evaluate();
    // The kept target's first attachment shows nothing from the white clear.
    ExpectTexel(kept->colorTextures[0], 0, 0, {0, 0, 0, 0});
    auto& attachment = add<AttachmentNode>(AttachmentNodeType, 2, 2);
    constantInt(attachment, 0, 0);
    connect(attachment, 1, target, 0, Framebuffer);
    attachment.evaluate();
    EXPECT_EQ(attachment.outputs[0].value, static_cast<SlotWord>(-1));
    // None of these -1 cases raised a GL error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FramebufferNodes, ADepthFlagChangeRecreatesTheTarget) {
    RenderTargetNode& target = targetNode(4, 2, 3, 0);
    target.evaluate();
    EXPECT_EQ(target.target->depthTexture, 0u);
    // Outputs 1 and 2 report width 4 and height 2.
    EXPECT_EQ(target.outputs[1].value, 4u);
    EXPECT_EQ(target.outputs[2].value, 2u);
    constantInt(target, 3, 1);
    target.evaluate();
    // Turning the depth flag on rebuilds the target with a depth texture, and output 0 carries the
    // new framebuffer's name.
    EXPECT_NE(target.target->depthTexture, 0u);
    EXPECT_EQ(target.outputs[0].value, target.target->framebuffer.name);
}

TEST_F(FramebufferNodes, ConstantOrMinusOneFramebufferMeansNothingIsDone) {
    installPixelSizeProgram(9, "1.0");
    DrawNode& draw = drawNode(9);
    constant(draw, 1, 0, Framebuffer);  // a constant, not the window
    ClearNode& clear = clearNode(1, 1, 1, 0);
    constant(clear, 4, 0, Framebuffer);
    auto& attachment = add<AttachmentNode>(AttachmentNodeType, 2, 2);
    constant(attachment, 1, 0, Framebuffer);
    draw.evaluate();
    clear.evaluate();
    attachment.evaluate();
    // A constant 0 framebuffer makes the attachment node report -1, the same as a failed target
    // does.
    EXPECT_EQ(attachment.outputs[0].value, static_cast<SlotWord>(-1));
}

TEST_F(FramebufferNodes, MeshDrawSkipsVertexArrayAndCountWhenPairingFloats) {
    Mesh mesh;
    mesh.partCount = 1;
    MeshPart part;
    // The triangle (-1,-1), (3,-1), (-1,3) covers the whole clip square, so every texel of the
    // target is drawn.
    part.positions = {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}};
    part.indices = {0, 1, 2};
    mesh.parts.push_back(part);
    UploadMesh(mesh);

    // Program 0's fragment shows cam_pos, at location 1, as the colour.
    install(0,
            FragmentText("layout(location=0) out vec4 color; layout(location=1) uniform vec3 cam_pos;",
                         "color = vec4(cam_pos, 1.0);"),
            "#version 430\nlayout(location=0) in vec3 vertex_pos;\n"
            "void main() { gl_Position = vec4(vertex_pos, 1.0); }\n");
    RenderTargetNode& target = targetNode(4, 4, 1, 1);
    target.evaluate();
    ClearNode& clear = clearNode(0, 0, 0, 1);  // depth to the far plane, so the mesh passes the test
    connect(clear, 4, target, 0, Framebuffer);
    clear.evaluate();
    auto& draw = add<MeshDrawNode>(MeshDrawNodeType, 7, 1, Framebuffer);
    program(draw, 0, 0);
    constant(draw, 1, mesh.parts[0].vertexArray, VertexArray);
    // Input 2 is the triangle count and inputs 3 to 5 fill cam_pos, so the VertexArray and the Int
    // count must take no float.
    constantInt(draw, 2, 0);
    constantFloat(draw, 3, 0.25f);
    constantFloat(draw, 4, 0.5f);
    constantFloat(draw, 5, 0.75f);
    connect(draw, 6, target, 0, Framebuffer);

    // skip
    draw.evaluate();  // no triangles: nothing drawn
    ExpectTexel(target.target->colorTextures[0], 2, 2, {0, 0, 0, 1});
    constantInt(draw, 2, 1);
    draw.evaluate();
    // Texel (2, 2) of the 4 by 4 target shows 0.25, 0.5, 0.75, which are exactly the three floats.
    ExpectTexel(target.target->colorTextures[0], 2, 2, {0.25f, 0.5f, 0.75f, 1});
}
