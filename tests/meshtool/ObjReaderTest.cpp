/*
 * Checks ReadObj, which parses OBJ text into a single MeshPart, and DescribePartTree, which
 * renders a Mesh's parts as indented text. Read wraps ReadObj for inputs that must parse, and
 * fails the test with ReadObj's own error otherwise. The cases pin down how polygons split into
 * triangle fans, when corners share a vertex, how negative and missing indices resolve, and the
 * exact one-line message for bad input, which names the line number at fault.
 */
#include "tools/mesh/ObjReader.h"
#include "tools/mesh/PartTree.h"

#include <gtest/gtest.h>

namespace {

// The part is returned even when parsing fails, so the caller's expectations still report on
// whatever was filled in.
MeshPart Read(const std::string& text) {
    MeshPart part;
    std::string error;
    EXPECT_TRUE(ReadObj(text, part, error)) << error;
    return part;
}

}  // namespace

TEST(ObjReader, PolygonsBecomeFansAndSharedCornersShareAVertex) {
    const MeshPart part = Read("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0.5 2 0\nv 0 1 0\nf 1 2 3 4 5\nf 1 3 5\n");
    EXPECT_EQ(part.positions.size(), 5u);
    // Face 1 2 3 4 5 fans out from its first corner into 0,1,2 then 0,2,3 then 0,3,4. Face 1 3 5
    // reuses vertices 0, 2 and 4, so no position is added.
    EXPECT_EQ(part.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 2, 4}));
    EXPECT_EQ(part.triangleCount, 4);
    EXPECT_TRUE(part.normals.empty());
    EXPECT_TRUE(part.uvs.empty());
}

TEST(ObjReader, NegativeIndicesCountBackFromTheLastDefinedElement) {
    const MeshPart part = Read(
        "v 9 9 9\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n"
        "f -3/-3/-1 -2/-2/-1 -1/-1/-1\n");
    // With four positions defined, -3 names the second (0 0 0), -2 the third and -1 the fourth.
    // The unused 9 9 9 is not copied, which leaves three positions.
    ASSERT_EQ(part.positions.size(), 3u);
    EXPECT_EQ(part.positions[0].x, 0.0f);
    EXPECT_EQ(part.positions[1].x, 1.0f);
    EXPECT_EQ(part.uvs[2].y, 1.0f);
    // The single normal, named by -1, is attached to all three corners.
    ASSERT_EQ(part.normals.size(), 3u);
    EXPECT_EQ(part.normals[1].z, 1.0f);
}

TEST(ObjReader, SameIndexWithDifferentAttributesMakesSeparateVertices) {
    const MeshPart part = Read("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\nf 1/1 2/1 3/1\nf 1/2 3/1 2/1\n");
    // Position 1 appears with uv 1 and again with uv 2, so it becomes two vertices: three from the
    // first face plus one from the second gives four.
    EXPECT_EQ(part.positions.size(), 4u);
    EXPECT_EQ(part.uvs.size(), 4u);
}

TEST(ObjReader, CornersWithoutUvsGetZeroAndPartialNormalsAreLeftToTheLoader) {
    const MeshPart part = Read("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.5\nvn 0 0 1\nf 1/1/1 2//1 3\n");
    ASSERT_EQ(part.uvs.size(), 3u);
    EXPECT_EQ(part.uvs[0].x, 0.5f);
    EXPECT_EQ(part.uvs[1].x, 0.0f);
    // Only one of the three corners names a normal, so the part keeps none at all, while corners
    // without a uv are given 0,0.
    EXPECT_TRUE(part.normals.empty());
}

TEST(ObjReader, BadInputNamesTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Index 0 and indices past the count are both out of range. An integer too long to hold
    // reports as out of range rather than as not a number. 1e40 is past the largest float. The
    // finite check covers v, vn and vt lines. A file without faces fails with no line number.
    const Case cases[] = {
        {"v 0 0\n", "line 1: expected 3 numbers"},
        {"v 0 0 zero\n", "line 1: not a number: \"zero\""},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4: position index \"4\" names none of the 3 positions so far"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "line 4: position index \"0\" names none of the 3 positions so far"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n", "line 4: position index \"-4\" names none of the 3 positions so far"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2 3\n", "line 4: texture coordinate index \"1\" names none of the 0 so far"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three corners"},
        {"v 0 0 0\nf 1/1/1/1 1 1\n", "line 2: bad face corner \"1/1/1/1\""},
        {"v 0 nan 0\n", "line 1: not a finite number: \"nan\""},
        {"v 0 0 -inf\n", "line 1: not a finite number: \"-inf\""},
        {"v 1e40 0 0\n", "line 1: not a finite number: \"1e40\""},
        {"v 0 0 0\nvn 0 inf 0\n", "line 2: not a finite number: \"inf\""},
        {"v 0 0 0\nvt nan\n", "line 2: not a finite number: \"nan\""},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3x\n", "line 4: position index \"3x\" is not a whole number"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 /3\n", "line 4: position index \"\" is not a whole number"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1x 3//1\n", "line 5: normal index \"1x\" is not a whole number"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999999999999\n",
         "line 4: position index \"99999999999999999999\" names none of the 3 positions so far"},
        {"# nothing\nv 0 0 0\n", "no faces"},
    };
    for (const Case& c : cases) {
        MeshPart part;
        std::string error;
        EXPECT_FALSE(ReadObj(c.text, part, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// Parts are laid out depth-first: a root's childCount children follow it, each with depth one
// greater. partCount counts only the top-level parts, here the root and the part after its two
// children.
TEST(PartTree, ListsEveryPartUnderItsParentWithItsCounts) {
    Mesh mesh;
    mesh.partCount = 2;
    MeshPart root;
    root.positions.resize(3);
    root.indices = {0, 1, 2};
    root.uvs.resize(3);
    root.childCount = 2;
    MeshPart child = root;
    child.childCount = 0;
    child.depth = 1;
    child.uvs.clear();
    child.normals.resize(3);
    child.matrix[0] = 1.0f;
    MeshPart second;
    mesh.parts = {root, child, child, second};
    // Children are named by parent index and position. A part with no normals reads "normals
    // generated at load". Only the children, whose matrix[0] was set, list "matrix".
    EXPECT_EQ(DescribePartTree(mesh),
              "2 top-level parts, 4 parts in all\n"
              "part 0: 3 vertices, 1 triangle, normals generated at load, uvs, 2 children\n"
              "  part 0/0: 3 vertices, 1 triangle, normals, matrix\n"
              "  part 0/1: 3 vertices, 1 triangle, normals, matrix\n"
              "part 1: 0 vertices, 0 triangles, normals generated at load\n");
}
