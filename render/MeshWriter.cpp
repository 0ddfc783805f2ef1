/*
 * Serialises a Mesh into HGM1 bytes by appending to a growing vector: the magic and top-level part
 * count, then for each part two empty texts, a 64-byte header of counts, an optional matrix and
 * the raw stream arrays, all in host byte order, matching what ParseMesh reads.
 */
#include "render/MeshWriter.h"

#include <cstring>


namespace {

void Append(std::vector<uint8_t>& out, const void* bytes, size_t size) {
    // Skipping zero sizes keeps memcpy away from the null data pointer an empty vector may give.
    if (size == 0) return;
    const size_t at = out.size();
    out.resize(at + size);
    std::memcpy(out.data() + at, bytes, size);
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value) { Append(out, &value, sizeof value); }

template <typename T>
void AppendArray(std::vector<uint8_t>& out, const std::vector<T>& values) {
    Append(out, values.data(), values.size() * sizeof(T));
}

bool HasMatrix(const MeshPart& part) {
    for (float value : part.matrix)
        if (value != 0.0f) return true;
    return false;
}

}  // namespace

std::vector<uint8_t> WriteMesh(const Mesh& mesh) {
    std::vector<uint8_t> out;
    AppendU32(out, MeshMagic);
    AppendU32(out, mesh.partCount);
    for (const MeshPart& part : mesh.parts) {
        out.push_back(0);  // name
        out.push_back(0);  // second text
        const bool matrix = HasMatrix(part);
        // Only the first seven of the sixteen words are filled; the rest stay zero to keep the
        // header at its fixed size.
        uint32_t header[MeshPartHeaderSize / 4] = {};
        header[0] = static_cast<uint32_t>(part.positions.size());
        header[1] = static_cast<uint32_t>(part.normals.size());
        header[2] = static_cast<uint32_t>(part.uvs.size());
        // The skin count comes from the weights, so boneIndices must be just as long for the file
        // to parse back.
        header[3] = static_cast<uint32_t>(part.boneWeights.size());
        header[4] = part.childCount;
        header[5] = static_cast<uint32_t>(part.indices.size() / 3);
        header[6] = matrix ? 0 : NoMatrixMarker;
        Append(out, header, sizeof header);
        if (matrix) Append(out, part.matrix, sizeof part.matrix);
        AppendArray(out, part.positions);
        AppendArray(out, part.normals);
        AppendArray(out, part.uvs);
        AppendArray(out, part.boneIndices);
        AppendArray(out, part.boneWeights);
        // Indices past the last full triangle are left out, matching the triangle count in
        // header[5].
        Append(out, part.indices.data(), part.indices.size() / 3 * 3 * sizeof(uint32_t));
    }
    return out;
}
