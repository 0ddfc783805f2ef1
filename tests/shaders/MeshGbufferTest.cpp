#include "tests/shaders/ShaderTestRig.h"

#include <cmath>

namespace {
constexpr int meshProgram = 0;
constexpr int size = 9;

struct Vertex {
    float pos[3];
    float normal[3];
    float uv[2];
};

// Draws the triangles with the mesh attribute layout.
void DrawMesh(TestTarget& target, GLuint program, const std::vector<Vertex>& vertices) {
    GLuint vertexArray = 0, buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Vertex), vertices.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    for (int i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    target.Begin();
    glEnable(GL_DEPTH_TEST);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDisable(GL_DEPTH_TEST);
    target.End();
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
}
}  // namespace

using MeshGbuffer = ShaderProgramTest;

// Object point (1, 2, 3) with scale 2 and origin (0, 33.156, 0) belongs at
// world (6, 37.156, 2). A camera 10 units in front of that point sees it at
// the centre; the triangle around it is smaller than a pixel's footprint, so
// only the centre pixel is covered when the placement is right.
TEST_F(MeshGbuffer, ObjectPointLandsAtItsWorldPositionAtTheRightDepth) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(meshProgram));
    glUniform3f(1, 6.0f, 37.156f, 12.0f);
    glUniform3f(2, 0.0f, 0.0f, -1.0f);
    glUniform3f(3, 0.0f, 1.0f, 0.0f);
    glUniform3f(666, 0.0f, 33.156f, 0.0f);
    glUniform1f(667, 2.0f);
    glUniform2f(1000, 1.0f / size, 1.0f / size);
    glUniform3f(101, 0.6f, 0.6f, 1.03f);
    glUniform1f(106, 0.3f);
    glUniform1f(107, 0.45f);
    glUniform3f(112, 0.5f, 2.0f, 4.0f);
    // Object x becomes world z, so the triangle lies in the plane z = 2.
    std::vector<Vertex> triangle = {
        {{1.0f, 1.9f, 2.9f}, {0, 0, 0}, {0, 0}},
        {{1.0f, 1.9f, 3.2f}, {0, 0, 0}, {1, 0}},
        {{1.0f, 2.2f, 2.9f}, {0, 0, 0}, {0, 1}},
    };
    TestTarget target(size, size, 4, true);
    DrawMesh(target, program, triangle);

    auto colour = target.Read(0);
    auto depth = target.ReadDepth();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            EXPECT_EQ(TexelAt(colour, size, x, y).a != 0.0f, x == size / 2 && y == size / 2) << x << "," << y;

    const float near = 0.01f, far = 10000.0f, z = 10.0f;
    const float clipZ = z * (far + near) / (far - near) - 2 * far * near / (far - near);
    Texel c = TexelAt(colour, size, size / 2, size / 2);
    // The stored distance is the clip vector's length, about 1.414 z, not z;
    // the vertices' own offsets from the centre add a little.
    EXPECT_NEAR(c.a, std::sqrt(clipZ * clipZ + z * z), 0.05f);
    EXPECT_FLOAT_EQ(c.r, 0.6f);
    EXPECT_FLOAT_EQ(c.g, 0.6f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    const float A = -(far + near) / (far - near), B = -2 * far * near / (far - near);
    EXPECT_NEAR(depth[(size / 2) * size + size / 2], 0.5f * (-A * z + B) / z + 0.5f, 1e-6f);

    // No normal given: the surface faces +z; metallic is always written as 1.
    Texel normalMetallic = TexelAt(target.Read(1), size, size / 2, size / 2);
    EXPECT_EQ(normalMetallic.r, 0.0f);
    EXPECT_EQ(normalMetallic.g, 0.0f);
    EXPECT_EQ(normalMetallic.b, 1.0f);
    EXPECT_EQ(normalMetallic.a, 1.0f);
    Texel emissive = TexelAt(target.Read(2), size, size / 2, size / 2);
    EXPECT_FLOAT_EQ(emissive.g, 2.0f);
    EXPECT_FLOAT_EQ(emissive.a, 0.45f);
    Texel clearcoat = TexelAt(target.Read(3), size, size / 2, size / 2);
    EXPECT_EQ(clearcoat.b, 1.0f);
    EXPECT_EQ(clearcoat.a, 0.0f);
}

TEST_F(MeshGbuffer, GivenNormalsAreNormalisedAndNotExchanged) {
    ASSERT_NO_FATAL_FAILURE(UseProgram(meshProgram));
    glUniform3f(1, 0.0f, 0.0f, 5.0f);
    glUniform2f(1000, 1.0f / size, 1.0f / size);
    std::vector<Vertex> screen = {
        {{0.0f, -50.0f, -50.0f}, {3, 0, 4}, {0, 0}},
        {{0.0f, -50.0f, 100.0f}, {3, 0, 4}, {0, 0}},
        {{0.0f, 100.0f, -50.0f}, {3, 0, 4}, {0, 0}},
    };
    TestTarget target(size, size, 4, true);
    DrawMesh(target, program, screen);
    Texel n = TexelAt(target.Read(1), size, 2, 3);
    EXPECT_NEAR(n.r, 0.6f, 1e-6f);
    EXPECT_NEAR(n.g, 0.0f, 1e-6f);
    EXPECT_NEAR(n.b, 0.8f, 1e-6f);
    EXPECT_EQ(n.a, 1.0f);
}
