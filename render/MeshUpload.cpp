/*
 * Turns parsed mesh parts into GL vertex arrays, with one static buffer per stream, and deletes
 * them again. It also chains reading, parsing and upload for a mesh file. Attribute locations are
 * fixed: 0 positions, 1 normals, 2 uvs, 3 bone indices as integers and 4 bone weights; the index
 * buffer is always the last of a part's buffers.
 */
#include "render/GlEntryTable.h"
#include "platform/Platform.h"
#include "render/Mesh.h"

#include <string>

namespace {

template <typename T>
void UploadArray(GLenum target, GLuint buffer, const std::vector<T>& values) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(), GL_STATIC_DRAW);
}

void UploadPart(MeshPart& part) {
    part.triangleCount = static_cast<int32_t>(part.indices.size() / 3);
    glGenVertexArrays(1, &part.vertexArray);
    glBindVertexArray(part.vertexArray);

    const bool hasUvs = !part.uvs.empty();
    const bool hasSkin = !part.boneWeights.empty();
    // Positions, normals and indices always get a buffer; uvs add one and skin adds two, so a
    // skinned part with uvs fills all six slots of buffers.
    part.bufferCount = 3 + (hasUvs ? 1 : 0) + (hasSkin ? 2 : 0);
    glGenBuffers(part.bufferCount, part.buffers);

    UploadArray(GL_ARRAY_BUFFER, part.buffers[0], part.positions);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);

    // A part read without normals still feeds attribute 1; the generated normals stay in the part.
    if (part.normals.empty()) GenerateNormals(part);
    UploadArray(GL_ARRAY_BUFFER, part.buffers[1], part.normals);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(1);

    int b = 2;
    if (hasUvs) {
        UploadArray(GL_ARRAY_BUFFER, part.buffers[b], part.uvs);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(2);
        b += 1;
    }
    if (hasSkin) {
        UploadArray(GL_ARRAY_BUFFER, part.buffers[b], part.boneIndices);
        // The integer pointer hands bone indices to the shader unconverted instead of as floats.
        glVertexAttribIPointer(3, 4, GL_UNSIGNED_INT, 0, nullptr);
        glEnableVertexAttribArray(3);
        UploadArray(GL_ARRAY_BUFFER, part.buffers[b + 1], part.boneWeights);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(4);
        b += 2;
    }
    // With the vertex array still bound, it records this element buffer.
    UploadArray(GL_ELEMENT_ARRAY_BUFFER, part.buffers[b], part.indices);
}

}  // namespace

void UploadMesh(Mesh& mesh) {
    for (MeshPart& part : mesh.parts) UploadPart(part);
    // The vertex array is unbound first, so later element-buffer binds cannot change what the last
    // part's vertex array recorded.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ReleaseMesh(Mesh& mesh) {
    for (MeshPart& part : mesh.parts) {
        if (part.bufferCount > 0) glDeleteBuffers(part.bufferCount, part.buffers);
        if (part.vertexArray != 0) glDeleteVertexArrays(1, &part.vertexArray);
        // Zeroing both makes a second release of the same mesh a no-op.
        part.bufferCount = 0;
        part.vertexArray = 0;
    }
}

bool LoadMesh(const char* path, Mesh& mesh) {
    std::vector<uint8_t> file;
    std::string why;
    if (!platform::ReadWholeFile(path, file, &why)) {
        platform::ReportUnusableDataFile(path, why);
        return false;
    }
    if (!ParseMesh(file.data(), file.size(), mesh)) {
        platform::ReportUnusableDataFile(path, "not a valid HGM1 mesh");
        return false;
    }
    UploadMesh(mesh);
    return true;
}
