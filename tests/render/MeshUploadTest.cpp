/*
 * Checks UploadMesh and LoadMesh against a real GL context from RequireGlContext. UploadMesh gives
 * each part buffers for positions and normals, optional buffers for uvs and for bone indices and
 * weights, and the element buffer last. It records them in a vertex array, generates normals when
 * none are given, and leaves no vertex array bound. LoadMesh must fail the same way for a missing
 * file and for one a byte short, leaving the Mesh empty.
 */
#include "render/GlEntryTable.h"
#include "platform/Platform.h"
#include "render/Mesh.h"
#include "render/MeshWriter.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The player never reads attribute state back, so its entry table lacks this query.
GLint Attribute(GLuint index, GLenum name) {
    // The entry is looked up once through the platform loader and kept in a function-local static
    // for every later call.
    static const auto getVertexAttribiv =
        reinterpret_cast<PFNGLGETVERTEXATTRIBIVPROC>(platform::GetGlProcAddress("glGetVertexAttribiv"));
    GLint value = 0;
    getVertexAttribiv(index, name, &value);
    return value;
}

MeshPart Quad(bool uvs, bool skin) {
    MeshPart part;
    part.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    part.indices = {0, 1, 2, 0, 2, 3};
    if (uvs) part.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (skin) {
        part.boneIndices.assign(4, {{0, 1, 2, 3}});
        part.boneWeights.assign(4, {{1, 0, 0, 0}});
    }
    return part;
}

std::string WriteTempFile(const std::vector<uint8_t>& bytes, const char* name) {
    const std::string path = std::string("render_tests_") + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

}  // namespace

TEST(MeshUpload, AttributeCombinationsGetThreeToSixBuffersWithElementsLast) {
    ASSERT_TRUE(RequireGlContext());
    struct Case {
        bool uvs, skin;
        int buffers;
        GLint boneBuffer;  // index into buffers of the bone indices, -1 when absent
    };
    // Three buffers hold positions, normals and elements. Uvs add one buffer and skin adds two,
    // bone indices then weights, so the bone indices sit at buffer 2 without uvs and at buffer 3
    // with them.
    for (const Case c : {Case{false, false, 3, -1}, Case{true, false, 4, -1}, Case{false, true, 5, 2},
                         Case{true, true, 6, 3}}) {
        Mesh mesh;
        mesh.partCount = 1;
        mesh.parts.push_back(Quad(c.uvs, c.skin));
        UploadMesh(mesh);
        const MeshPart& part = mesh.parts[0];
        EXPECT_EQ(part.bufferCount, c.buffers);
        EXPECT_EQ(part.triangleCount, 2);
        EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), 0);

        glBindVertexArray(part.vertexArray);
        // The element buffer binding belongs to the vertex array, so it is read while that array
        // is bound.
        EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), static_cast<GLint>(part.buffers[c.buffers - 1]));
        EXPECT_EQ(Attribute(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), static_cast<GLint>(part.buffers[0]));
        EXPECT_EQ(Attribute(1, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), static_cast<GLint>(part.buffers[1]));
        EXPECT_EQ(Attribute(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED), c.uvs ? 1 : 0);
        if (c.uvs) {
            EXPECT_EQ(Attribute(2, GL_VERTEX_ATTRIB_ARRAY_SIZE), 2);
        }
        EXPECT_EQ(Attribute(3, GL_VERTEX_ATTRIB_ARRAY_ENABLED), c.skin ? 1 : 0);
        if (c.skin) {
            EXPECT_EQ(Attribute(3, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING),
                      static_cast<GLint>(part.buffers[c.boneBuffer]));
            // Bone indices are fed as integer attributes, not converted to floats.
            EXPECT_EQ(Attribute(3, GL_VERTEX_ATTRIB_ARRAY_INTEGER), 1);
            EXPECT_EQ(Attribute(4, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING),
                      static_cast<GLint>(part.buffers[c.boneBuffer + 1]));
        }
        glBindVertexArray(0);
        ASSERT_EQ(part.normals.size(), 4u);  // generated, facing +z
        EXPECT_EQ(part.normals[3].z, 1.0f);
    }
}

TEST(MeshUpload, LoadFailsLikeAMissingFileWhenTheFileIsTruncated) {
    ASSERT_TRUE(RequireGlContext());
    Mesh source;
    source.partCount = 1;
    source.parts.push_back(Quad(true, false));
    std::vector<uint8_t> bytes = WriteMesh(source);

    Mesh mesh;
    EXPECT_FALSE(LoadMesh("render_tests_no_such_mesh.hgm", mesh));
    EXPECT_TRUE(mesh.parts.empty());

    // Dropping the last byte leaves a proper prefix of a valid file, which the parser rejects.
    bytes.resize(bytes.size() - 1);
    const std::string truncated = WriteTempFile(bytes, "truncated.hgm");
    EXPECT_FALSE(LoadMesh(truncated.c_str(), mesh));
    std::remove(truncated.c_str());
    EXPECT_TRUE(mesh.parts.empty());
    EXPECT_EQ(mesh.partCount, 0u);

    const std::string whole = WriteTempFile(WriteMesh(source), "whole.hgm");
    // A complete file loads into the Mesh that two failed loads left empty, and its part gets a
    // nonzero vertex array.
    EXPECT_TRUE(LoadMesh(whole.c_str(), mesh));
    std::remove(whole.c_str());
    ASSERT_EQ(mesh.parts.size(), 1u);
    EXPECT_NE(mesh.parts[0].vertexArray, 0u);
    EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), 0);
}
