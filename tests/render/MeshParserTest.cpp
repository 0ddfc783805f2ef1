/*
 * Checks the mesh reader against files built two ways: by WriteMesh from meshes in memory, and
 * byte by byte with PartRecord. In a hand-built file each part is a NUL-terminated name, a second
 * NUL-terminated text, a fixed-size header of words and then the data words. The header words are,
 * in order, the vertex, normal, uv and skin counts, the child count, the triangle count and the
 * matrix marker. Every file must either load fully or fail and leave an empty Mesh. The last two
 * tests cover GenerateNormals, which sums unit face normals per vertex and falls back to +x.
 */
#include "render/Mesh.h"
#include "render/MeshWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The three vertices wind counter-clockwise about +z. childCount says how many of the following
// parts hang under this one.
MeshPart Triangle(uint32_t childCount = 0) {
    MeshPart part;
    part.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    part.indices = {0, 1, 2};
    part.childCount = childCount;
    return part;
}

// A parent with uvs, skin data and a matrix, one child, and a second top-level part.
Mesh RichMesh() {
    // partCount is 2 because it counts only top-level parts: the parent and the last triangle. The
    // parent's one child is the next entry, and parts holds all three in file order.
    Mesh mesh;
    mesh.partCount = 2;
    MeshPart parent = Triangle(1);
    parent.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    parent.uvs = {{0, 0}, {1, 0}, {0, 1}};
    parent.boneIndices = {{{0, 1, 2, 3}}, {{4, 5, 6, 7}}, {{8, 9, 10, 11}}};
    parent.boneWeights = {{{1, 0, 0, 0}}, {{0.5f, 0.5f, 0, 0}}, {{0.25f, 0.25f, 0.25f, 0.25f}}};
    for (int i = 0; i < 16; ++i) parent.matrix[i] = static_cast<float>(i + 1);
    mesh.parts.push_back(parent);
    mesh.parts.push_back(Triangle());
    mesh.parts.push_back(Triangle());
    return mesh;
}

// Copies the words in host byte order, four bytes each, so {MeshMagic, 2} becomes an eight-byte
// file header.
std::vector<uint8_t> Bytes(const std::vector<uint32_t>& words) {
    std::vector<uint8_t> out(words.size() * 4);
    std::memcpy(out.data(), words.data(), out.size());
    return out;
}

void AppendBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// One part record by hand: texts, a header with the given words, then the data words.
std::vector<uint8_t> PartRecord(const char* name, const char* second, const std::vector<uint32_t>& header,
                                const std::vector<uint32_t>& data) {
    std::vector<uint8_t> out(name, name + std::strlen(name) + 1);
    out.insert(out.end(), second, second + std::strlen(second) + 1);
    std::vector<uint8_t> words = Bytes(header);
    // Pads the header with zero bytes up to MeshPartHeaderSize, so any header words a case leaves
    // out read as 0.
    words.resize(MeshPartHeaderSize, 0);
    AppendBytes(out, words);
    AppendBytes(out, Bytes(data));
    return out;
}

bool Parse(const std::vector<uint8_t>& file, Mesh& mesh) { return ParseMesh(file.data(), file.size(), mesh); }

uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void ExpectVec3(Vec3 actual, Vec3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

}  // namespace

TEST(MeshParser, WrittenMeshReadsBackWithTreeInFileOrder) {
    const Mesh source = RichMesh();
    Mesh mesh;
    ASSERT_TRUE(Parse(WriteMesh(source), mesh));
    EXPECT_EQ(mesh.partCount, 2u);
    ASSERT_EQ(mesh.parts.size(), 3u);
    // Depth follows the tree: 0 for the parent, 1 for its child, and 0 again for the second
    // top-level triangle.
    EXPECT_EQ(mesh.parts[0].depth, 0u);
    EXPECT_EQ(mesh.parts[1].depth, 1u);
    EXPECT_EQ(mesh.parts[2].depth, 0u);
    const MeshPart& parent = mesh.parts[0];
    EXPECT_EQ(parent.childCount, 1u);
    EXPECT_EQ(parent.triangleCount, 1);
    EXPECT_EQ(parent.indices, source.parts[0].indices);
    EXPECT_EQ(parent.boneIndices, source.parts[0].boneIndices);
    EXPECT_EQ(parent.boneWeights, source.parts[0].boneWeights);
    EXPECT_EQ(std::memcmp(parent.matrix, source.parts[0].matrix, sizeof parent.matrix), 0);
    ASSERT_EQ(parent.uvs.size(), 3u);
    EXPECT_EQ(parent.uvs[2].y, 1.0f);
    ExpectVec3(parent.normals[1], {0, 0, 1});
}

TEST(MeshParser, MatrixMarkerDecidesWhetherSixtyFourMatrixBytesFollow) {
    const float one = 1.0f;
    // Marker 0 is "a matrix follows", like every value but 0x00010000.
    std::vector<uint8_t> file = Bytes({MeshMagic, 2});
    AppendBytes(file, PartRecord("a", "", {0, 0, 0, 0, 0, 0, 0}, {}));
    // The 16 floats 0 to 15 follow the first record directly because it has no data words, so
    // matrix[15] reads 15.
    for (int i = 0; i < 16; ++i) AppendBytes(file, Bytes({FloatBits(one * static_cast<float>(i))}));
    AppendBytes(file, PartRecord("b", "", {0, 0, 0, 0, 0, 0, NoMatrixMarker}, {}));
    Mesh mesh;
    ASSERT_TRUE(Parse(file, mesh));
    ASSERT_EQ(mesh.parts.size(), 2u);
    EXPECT_EQ(mesh.parts[0].matrix[15], 15.0f);
    // With NoMatrixMarker no matrix bytes are read, so the second part's matrix keeps all zeros.
    for (float value : mesh.parts[1].matrix) EXPECT_EQ(value, 0.0f);
}

TEST(MeshParser, BothTextsAreSkippedUpToTheirNul) {
    std::vector<uint8_t> file = Bytes({MeshMagic, 1});
    // The whole long name must be skipped, so the three data words land in positions[0] as 7, 8,
    // 9.
    AppendBytes(file, PartRecord("a long part name", "", {1, 0, 0, 0, 0, 0, NoMatrixMarker},
                                 {FloatBits(7.0f), FloatBits(8.0f), FloatBits(9.0f)}));
    Mesh mesh;
    ASSERT_TRUE(Parse(file, mesh));
    ExpectVec3(mesh.parts[0].positions[0], {7, 8, 9});
}

TEST(MeshParser, FileWithoutPartsLoads) {
    Mesh mesh;
    EXPECT_TRUE(Parse(Bytes({MeshMagic, 0}), mesh));
    EXPECT_EQ(mesh.partCount, 0u);
    EXPECT_TRUE(mesh.parts.empty());
}

TEST(MeshParser, EveryTruncationOfAValidFileFails) {
    const std::vector<uint8_t> file = WriteMesh(RichMesh());
    for (size_t length = 0; length < file.size(); ++length) {
        // A copy of exactly `length` bytes, so a sanitizer sees any read past it.
        std::vector<uint8_t> prefix(file.begin(), file.begin() + static_cast<long>(length));
        Mesh mesh;
        EXPECT_FALSE(ParseMesh(prefix.data(), prefix.size(), mesh)) << "length " << length;
        // A failed parse must leave the Mesh empty, partCount included, never partly filled.
        EXPECT_TRUE(mesh.parts.empty());
        EXPECT_EQ(mesh.partCount, 0u);
    }
}

TEST(MeshParser, InconsistentHeadersFail) {
    const uint32_t none = NoMatrixMarker, huge = 0xFFFFFFFFu;
    const uint32_t x = FloatBits(1.0f);
    struct Case {
        const char* what;
        uint32_t partCount;
        std::vector<uint8_t> part;
    };
    // Each record disagrees with itself, its data or the part count. For example, three vertices
    // allow indices 0 to 2, so index 3 fails, and a part count of 2 with one record runs out of
    // bytes.
    const Case cases[] = {
        {"absurd vertex count", 1, PartRecord("", "", {huge, 0, 0, 0, 0, 0, none}, {x, x, x})},
        {"absurd triangle count", 1, PartRecord("", "", {1, 0, 0, 0, 0, huge, none}, {x, x, x, 0, 0, 0})},
        {"absurd child count", 1, PartRecord("", "", {0, 0, 0, 0, huge, 0, none}, {})},
        {"absurd part count", huge, PartRecord("", "", {0, 0, 0, 0, 0, 0, none}, {})},
        {"more parts than records", 2, PartRecord("", "", {0, 0, 0, 0, 0, 0, none}, {})},
        {"normal count not the vertex count", 1, PartRecord("", "", {1, 2, 0, 0, 0, 0, none}, {x, x, x, x, x, x, x, x, x})},
        {"uv count not the vertex count", 1, PartRecord("", "", {2, 0, 1, 0, 0, 0, none}, {x, x, x, x, x, x, x, x})},
        {"skin count not the vertex count", 1, PartRecord("", "", {1, 0, 0, 3, 0, 0, none}, std::vector<uint32_t>(27, x))},
        {"triangle index equals the vertex count", 1, PartRecord("", "", {3, 0, 0, 0, 0, 1, none}, {x, x, x, x, x, x, x, x, x, 0, 1, 3})},
        {"triangle index without vertices", 1, PartRecord("", "", {0, 0, 0, 0, 0, 1, none}, {0, 0, 0})},
        {"text without its NUL", 1, std::vector<uint8_t>{'a', 'b', 'c'}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = Bytes({MeshMagic, c.partCount});
        AppendBytes(file, c.part);
        Mesh mesh;
        EXPECT_FALSE(Parse(file, mesh)) << c.what;
        EXPECT_TRUE(mesh.parts.empty()) << c.what;
    }
}

TEST(MeshParser, WrongMagicFails) {
    std::vector<uint8_t> file = WriteMesh(RichMesh());
    // Byte 3 lies in the first word, so the file no longer starts with MeshMagic.
    file[3] = '2';
    Mesh mesh;
    EXPECT_FALSE(Parse(file, mesh));
}

TEST(MeshParser, DeeplyNestedTreeParsesAndDestroysWithoutRecursion) {
    Mesh source;
    source.partCount = 1;
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) {
        MeshPart part;
        // Every part but the last has one child, so the parts form a single chain 100000 levels
        // deep and the last part's depth is 99999.
        part.childCount = i + 1 < depth ? 1 : 0;
        source.parts.push_back(part);
    }
    Mesh mesh;
    ASSERT_TRUE(Parse(WriteMesh(source), mesh));
    ASSERT_EQ(mesh.parts.size(), static_cast<size_t>(depth));
    EXPECT_EQ(mesh.parts.back().depth, static_cast<uint32_t>(depth - 1));
}

TEST(MeshNormals, FacesAddUnitNormalsWhateverTheirArea) {
    MeshPart part;
    // Vertex 0 is shared by a large triangle facing +z and a tiny one facing +x.
    part.positions = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0.01f, 0}, {0, 0, 0.01f}};
    // The cross products are (0, 0, 100) for the large face and (0.0001, 0, 0) for the tiny one.
    // As unit vectors they sum to (1, 0, 1), which normalises to (s, 0, s); weighting by area
    // would give almost +z.
    part.indices = {0, 1, 2, 0, 3, 4};
    GenerateNormals(part);
    const float s = 1.0f / std::sqrt(2.0f);
    ExpectVec3(part.normals[0], {s, 0, s});
    ExpectVec3(part.normals[1], {0, 0, 1});
    ExpectVec3(part.normals[3], {1, 0, 0});
}

TEST(MeshNormals, DegenerateUnusedAndCancellingVerticesGetPlusX) {
    MeshPart part;
    part.positions = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5},  // collinear, then unused
                      {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};            // one face drawn both ways
    // The collinear triangle has a zero cross product, and the face drawn both ways adds +z and
    // then -z. Vertex 3 gets nothing, so all seven vertices end with a zero sum and take +x.
    part.indices = {0, 1, 2, 4, 5, 6, 4, 6, 5};
    GenerateNormals(part);
    for (int v : {0, 1, 2, 3, 4, 5, 6}) ExpectVec3(part.normals[static_cast<size_t>(v)], {1, 0, 0});
}
