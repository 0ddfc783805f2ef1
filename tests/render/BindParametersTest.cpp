/*
 * Checks BindParameters, which walks a program node's inputs after the program input. It hands
 * each Float, in order, to the next components of the program's ParamTable pairs and each Texture
 * to a unit from the program's unit table. Int and VertexArray inputs shift nothing. A second call
 * with release true unbinds the textures and leaves the uniforms alone. Programs are installed
 * through the RenderNodeTest fixture and their state is read back from GL, uniform by uniform and
 * unit by unit.
 */
#include "render/FramebufferNodes.h"
#include "platform/Platform.h"
#include "render/BindingTables.h"
#include "render/ParameterBinding.h"
#include "render/ShaderPrograms.h"
#include "tests/render/RenderNodeFixture.h"
#include "tests/render/TestPrograms.h"

#include <vector>

namespace {

// The player never reads uniforms back, so its entry table lacks this query.
std::vector<float> UniformValues(GLuint program, GLint location, int components) {
    // Loaded once, on first use, and kept in the static; casting to the typed pointer lets it be
    // called like the other GL entry points.
    static const auto getUniformfv =
        reinterpret_cast<PFNGLGETUNIFORMFVPROC>(platform::GetGlProcAddress("glGetUniformfv"));
    // A zeroed four-float buffer holds the widest pair, a vec4; only the first components entries
    // are returned.
    float values[4] = {};
    getUniformfv(program, location, values);
    return std::vector<float>(values, values + components);
}

GLint TextureOnUnit(int unit) {
    // Selects the unit, reads its 2D binding and goes back to unit 0, so callers always find unit
    // 0 active afterwards.
    glActiveTexture(GL_TEXTURE0 + unit);
    const GLint texture = GlInteger(GL_TEXTURE_BINDING_2D);
    glActiveTexture(GL_TEXTURE0);
    return texture;
}

// A fragment text that declares and uses every uniform of the program's pairs.
std::string UsingEveryPair(int32_t prog) {
    // Indexed by a pair's component count, 1 to 4; entry 0 is never chosen.
    static const char* const types[] = {"", "float", "vec2", "vec3", "vec4"};
    std::string declarations = "layout(location=0) out vec4 color;", sum = "float s = 0.0;";
    for (int32_t i = 0; i < ParamTableCount[prog]; ++i) {
        const ParamPair& pair = ParamTable[ParamTableStart[prog] + i];
        const std::string name = "u" + std::to_string(i);
        declarations += std::string("layout(location=") + std::to_string(pair.location) + ") uniform " +
                        types[pair.components] + " " + name + ";";
        // Adding every uniform into the output keeps it active; a GLSL compiler may drop a
        // declared but unused uniform, and reading it back would then fail.
        sum += pair.components == 1 ? "s += " + name + ";" : "s += " + name + ".x;";
    }
    return FragmentText(declarations + "layout(binding=0) uniform sampler2D in0;",
                        sum + "color = vec4(s) + texture(in0, texcoord);");
}

}  // namespace


TEST_F(RenderNodeTest, FloatsFillTheProgramsPairsInTableOrderAndOtherKindsShiftNothing) {
    // Program 9's fragment declares every pair of its table at the table's location, so each one
    // can be read back.
    install(9, UsingEveryPair(9));
    GLuint texture = 0;
    glGenTextures(1, &texture);

    // 32 floats valued 1 to 32, with an Int, a VertexArray and a Texture in between.
    auto& draw = add<DrawNode>(DrawNodeType, 37, 1, Framebuffer);
    program(draw, 0, 9);
    // Input 0 holds the program, so parameters start at 1: floats 1 and 2 at inputs 1 and 2, the
    // Int at 3, float 3 at 4, the VertexArray at 5, and the Texture at 12 just before float 10 at
    // 13.
    int32_t k = 1;
    for (int f = 1; f <= 32; ++f) {
        if (f == 3) constantInt(draw, k++, 12345);
        if (f == 4) constant(draw, k++, 77, VertexArray);
        if (f == 10) constant(draw, k++, texture, Texture);
        constantFloat(draw, k++, static_cast<float>(f));
    }
    window(draw, k++);
    // The program, 32 floats and three other kinds fill inputs 0 to 35 and the window takes 36,
    // which matches the 37 inputs the node was made with.
    ASSERT_EQ(k, 37);

    BindParameters(draw, false);
    // Each pair must receive the next consecutive numbers: a first three-component pair gets 1, 2,
    // 3 and the next pair starts at 4, proving the Int, VertexArray and Texture took no float.
    float next = 1.0f;
    for (int32_t i = 0; i < ParamTableCount[9]; ++i) {
        const ParamPair& pair = ParamTable[ParamTableStart[9] + i];
        std::vector<float> expected;
        for (int c = 0; c < pair.components; ++c) expected.push_back(next++);
        EXPECT_EQ(UniformValues(programIds[9], pair.location, pair.components), expected)
            << "location " << pair.location;
    }
    // All 32 floats were consumed, so program 9's pairs take exactly 32 components between them.
    EXPECT_EQ(next, 33.0f);
    EXPECT_EQ(TextureOnUnit(0), static_cast<GLint>(texture));

    // Releasing unbinds the texture and leaves the uniforms as they were.
    for (int32_t input = 1; input < 36; ++input)
        if (draw.inputs[input].kind == Float) constantFloat(draw, input, -1.0f);
    // The floats now read -1, so a release that uploaded uniforms would show up in the readback at
    // location 900.
    BindParameters(draw, true);
    EXPECT_EQ(TextureOnUnit(0), 0);
    EXPECT_EQ(UniformValues(programIds[9], 900, 3), (std::vector<float>{1, 2, 3}));
    glUseProgram(0);
    glDeleteTextures(1, &texture);
}

TEST_F(RenderNodeTest, ProgramFoursTextureGoesToUnitOne) {
    // The sampler is declared at binding 1, the unit program 4's table gives its texture.
    install(4, FragmentText("layout(location=0) out vec4 color; layout(binding=1) uniform sampler2D bloom;",
                            "color = texture(bloom, texcoord);"));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    auto& draw = add<DrawNode>(DrawNodeType, 3, 1, Framebuffer);
    program(draw, 0, 4);
    constant(draw, 1, texture, Texture);
    window(draw, 2);
    BindParameters(draw, false);
    EXPECT_EQ(TextureOnUnit(1), static_cast<GLint>(texture));
    EXPECT_EQ(TextureOnUnit(0), 0);
    // Release must also clear unit 1, not just unit 0.
    BindParameters(draw, true);
    EXPECT_EQ(TextureOnUnit(1), 0);
    glUseProgram(0);
    glDeleteTextures(1, &texture);
}

TEST_F(RenderNodeTest, AProgramWithoutANameOrOutOfRangeBindsNothing) {
    auto& draw = add<DrawNode>(DrawNodeType, 2, 1, Framebuffer);
    constantFloat(draw, 1, 1.0f);
    // Program 3 is never installed here, and 11 and 1000 are the out-of-range cases; none of them
    // may leave a program current.
    for (int32_t prog : {3, 11, 1000}) {
        program(draw, 0, prog);
        BindParameters(draw, false);
        EXPECT_EQ(GlInteger(GL_CURRENT_PROGRAM), 0) << prog;
    }
}
