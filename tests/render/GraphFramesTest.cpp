// A small graph shaped like the show's: a G-buffer chain (target, clear,
// draw, attachment), a pass reading the attachment, and an output draw into
// the window after a window clear, run frame by frame through the evaluator.
#include "graph/Evaluator.h"
#include "graph/ProjectLoader.h"
#include "render/FramebufferNodes.h"
#include "render/PassNodes.h"
#include "tests/render/RenderNodeFixture.h"
#include "tests/render/TestPrograms.h"

class GraphFrames : public RenderNodeTest {
protected:
    void SetUp() override {
        RenderNodeTest::SetUp();
        // "Scene": output 1 carries the parameter in green.
        install(10, FragmentText("layout(location=0) out vec4 c0; layout(location=1) out vec4 c1;"
                                 "layout(location=1) uniform vec3 cam_pos;",
                                 "c0 = vec4(1.0); c1 = vec4(0.0, cam_pos.x, 0.0, 1.0);"));
        // "Layer sum": passes its first layer on.
        install(1, FragmentText("layout(location=0) out vec4 color; layout(binding=0) uniform sampler2D in0;",
                                "color = texture(in0, texcoord);"));
        // "Grade": shows its input.
        install(9, FragmentText("layout(location=0) out vec4 color; layout(binding=0) uniform sampler2D in0;",
                                "color = texture(in0, texcoord);"));

        auto& target = add<RenderTargetNode>(RenderTargetNodeType, 4, 3, Int);
        target.outputs[0].kind = Framebuffer;
        for (int32_t k = 0; k < 4; ++k) constantInt(target, k, k == 2 ? 2 : k == 3 ? 1 : 8);

        auto& clear = add<ClearNode>(ClearNodeType, 5, 1, Framebuffer);
        for (int32_t k = 0; k < 3; ++k) constantFloat(clear, k, 0.0f);
        constantInt(clear, 3, 1);
        connect(clear, 4, target, 0, Framebuffer);
        clear.outputs[0].passInput = 4;

        scene = &add<DrawNode>(DrawNodeType, 5, 1, Framebuffer);
        program(*scene, 0, 10);
        for (int32_t k = 1; k < 4; ++k) constantFloat(*scene, k, 0.25f);
        connect(*scene, 4, clear, 0, Framebuffer);
        scene->outputs[0].passInput = 4;

        auto& attachment = add<AttachmentNode>(AttachmentNodeType, 2, 2);
        attachment.outputs[1].kind = Framebuffer;
        attachment.outputs[1].passInput = 1;
        constantInt(attachment, 0, 1);
        connect(attachment, 1, *scene, 0, Framebuffer);

        auto& pass = add<PassNode>(PassNodeType, 5, 1);
        program(pass, 0, 1);
        constantInt(pass, 1, 8);
        constantInt(pass, 2, 8);
        constantFloat(pass, 3, 1.0f);
        connect(pass, 4, attachment, 0, Texture);

        auto& windowClear = add<ClearNode>(ClearNodeType, 5, 1, Framebuffer);
        for (int32_t k = 0; k < 3; ++k) constantFloat(windowClear, k, 0.0f);
        constantInt(windowClear, 3, 1);
        window(windowClear, 4);
        windowClear.outputs[0].passInput = 4;

        auto& output = add<DrawNode>(DrawNodeType, 3, 1, Framebuffer);
        program(output, 0, 9);
        connect(output, 1, pass, 0, Texture);
        connect(output, 2, windowClear, 0, Framebuffer);
        output.outputs[0].passInput = 2;
        OutputNode = indexOf(output);
    }

    void TearDown() override {
        OutputNode = -1;
        RenderNodeTest::TearDown();
    }

    static float CentreGreen() {
        float rgba[4];
        ReadPixel(32, 32, rgba);
        return rgba[1];
    }

    DrawNode* scene = nullptr;
};

TEST_F(GraphFrames, ThePictureReachesTheWindowAndFollowsAParameterChange) {
    EvaluateFrame();  // frame 0: only the output node, reading construction values
    EvaluateFrame();  // frame 1: every node
    EXPECT_NEAR(CentreGreen(), 0.25f, 1.0f / 255);
    float corner[4];
    ReadPixel(0, 0, corner);  // outside the picture: the window clear
    EXPECT_EQ(corner[1], 0.0f);

    constantFloat(*scene, 1, 0.75f);
    EvaluateFrame();
    EXPECT_NEAR(CentreGreen(), 0.75f, 1.0f / 255);
    EvaluateFrame();  // nothing changed: the picture stays
    EXPECT_NEAR(CentreGreen(), 0.75f, 1.0f / 255);
}
