#include "render/Mesh.h"

#include <cstring>

namespace {

// Reads forward through the file image; every read first checks that the
// bytes are there, so nothing past the end is ever touched.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Remaining() const { return size_ - position_; }

    bool SkipText() {
        const void* nul = std::memchr(data_ + position_, 0, Remaining());
        if (!nul) return false;
        position_ = static_cast<size_t>(static_cast<const uint8_t*>(nul) - data_) + 1;
        return true;
    }

    bool Skip(size_t bytes) {
        if (bytes > Remaining()) return false;
        position_ += bytes;
        return true;
    }

    bool ReadU32(uint32_t& value) { return ReadBytes(&value, sizeof value); }

    bool ReadBytes(void* destination, size_t bytes) {
        if (bytes > Remaining()) return false;
        if (bytes) std::memcpy(destination, data_ + position_, bytes);
        position_ += bytes;
        return true;
    }

    // Reads `count` records into a vector. The caller has already checked
    // that the bytes exist, so the allocation is bounded by the file size.
    template <typename T>
    bool ReadArray(std::vector<T>& out, size_t count) {
        out.resize(count);
        return ReadBytes(out.data(), count * sizeof(T));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

struct PartHeader {
    uint32_t vertexCount;
    uint32_t normalCount;
    uint32_t uvCount;
    uint32_t skinCount;
    uint32_t childCount;
    uint32_t triangleCount;
    uint32_t matrixMarker;
};

// Attributes are fetched per vertex index, so each optional stream must be
// absent or exactly as long as the positions.
bool MatchesVertexCount(uint32_t count, uint32_t vertexCount) { return count == 0 || count == vertexCount; }

bool ParsePart(Cursor& cursor, MeshPart& part) {
    if (!cursor.SkipText() || !cursor.SkipText()) return false;

    uint8_t raw[MeshPartHeaderSize];
    if (!cursor.ReadBytes(raw, sizeof raw)) return false;
    PartHeader header;
    std::memcpy(&header, raw, sizeof header);

    if (header.matrixMarker != NoMatrixMarker && !cursor.ReadBytes(part.matrix, sizeof part.matrix))
        return false;

    if (!MatchesVertexCount(header.normalCount, header.vertexCount) ||
        !MatchesVertexCount(header.uvCount, header.vertexCount) ||
        !MatchesVertexCount(header.skinCount, header.vertexCount))
        return false;

    // All counts are 32-bit, so the byte total fits easily in 64 bits.
    const uint64_t dataBytes = uint64_t{header.vertexCount} * sizeof(Vec3) +
                               uint64_t{header.normalCount} * sizeof(Vec3) +
                               uint64_t{header.uvCount} * sizeof(Vec2) +
                               uint64_t{header.skinCount} * (sizeof(std::array<uint32_t, 4>) +
                                                             sizeof(std::array<float, 4>)) +
                               uint64_t{header.triangleCount} * 3 * sizeof(uint32_t);
    if (dataBytes > cursor.Remaining()) return false;

    if (!cursor.ReadArray(part.positions, header.vertexCount) ||
        !cursor.ReadArray(part.normals, header.normalCount) || !cursor.ReadArray(part.uvs, header.uvCount) ||
        !cursor.ReadArray(part.boneIndices, header.skinCount) ||
        !cursor.ReadArray(part.boneWeights, header.skinCount) ||
        !cursor.ReadArray(part.indices, size_t{header.triangleCount} * 3))
        return false;

    for (uint32_t index : part.indices)
        if (index >= header.vertexCount) return false;

    part.triangleCount = static_cast<int32_t>(part.indices.size() / 3);
    part.childCount = header.childCount;
    return true;
}

}  // namespace

bool ParseMesh(const uint8_t* data, size_t size, Mesh& mesh) {
    mesh = Mesh{};
    Cursor cursor(data, size);
    uint32_t magic = 0, partCount = 0;
    if (!cursor.ReadU32(magic) || magic != MeshMagic || !cursor.ReadU32(partCount)) return false;

    // Parts still to read at each open level of the tree, outermost first.
    std::vector<uint32_t> pending{partCount};
    while (!pending.empty()) {
        if (pending.back() == 0) {
            pending.pop_back();
            continue;
        }
        --pending.back();
        MeshPart part;
        part.depth = static_cast<uint32_t>(pending.size() - 1);
        if (!ParsePart(cursor, part)) {
            mesh = Mesh{};
            return false;
        }
        const uint32_t children = part.childCount;
        mesh.parts.push_back(std::move(part));
        if (children) pending.push_back(children);
    }
    mesh.partCount = partCount;
    return true;
}
