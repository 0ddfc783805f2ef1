// The sculpture as the player reads it: a well-formed file, a sensible size,
// standing on its base.
#include "render/Mesh.h"
#include "tests/support/ToolRun.h"
#include "tests/support/GlTestContext.h"
#include "tools/sculpture/Sculpture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The generated mesh is checked directly, without the tool: a triangle count between 20000 and
// 100000, one normal per position, and a box about 10 units wide and 11 high, centred over the
// origin.
TEST(Sculpture, StandsOnItsBaseAboutTenUnitsAcrossWithUnitNormals) {
    const MeshPart part = GenerateSculpture(SculptureShape{});
    EXPECT_GE(part.triangleCount, 20000);
    EXPECT_LE(part.triangleCount, 100000);
    ASSERT_EQ(part.normals.size(), part.positions.size());

    // Starting the box at the first position rather than at zero keeps the origin from widening
    // it.
    Vec3 low = part.positions[0], high = part.positions[0];
    for (const Vec3& p : part.positions) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // FLOAT_EQ allows only a few ulps, so the lowest vertex must sit on y = 0 itself.
    EXPECT_FLOAT_EQ(low.y, 0.0f);
    EXPECT_NEAR(high.x - low.x, 10.0f, 1.5f);
    EXPECT_NEAR(high.y, 11.0f, 1.5f);
    EXPECT_NEAR((high.x + low.x) / 2.0f, 0.0f, 0.5f);
    EXPECT_NEAR((high.z + low.z) / 2.0f, 0.0f, 0.5f);
    // ASSERT stops at the first normal off unit length by more than 1e-4 instead of reporting
    // thousands.
    for (const Vec3& n : part.normals) ASSERT_NEAR(Length(n), 1.0f, 1e-4f);
}

// The file is read back through the player's loader, which needs a GL context; a nonzero vertex
// array shows the part was uploaded, and the triangle count must equal a fresh generation's.
TEST(Sculpture, TheToolsFileLoadsThroughThePlayersLoader) {
    const ToolRun run = RunCommand(ZELVANE_SCULPTURE_TOOL " glimmora.hgm");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(RequireGlContext());
    Mesh mesh;
    ASSERT_TRUE(LoadMesh("glimmora.hgm", mesh));
    ASSERT_EQ(mesh.partCount, 1u);
    EXPECT_EQ(mesh.parts[0].triangleCount, GenerateSculpture(SculptureShape{}).triangleCount);
    EXPECT_NE(mesh.parts[0].vertexArray, 0u);
    std::remove("glimmora.hgm");
}

// Both runs write the same file name and each read goes into its own string; the floor of 100000
// bytes keeps two empty files from passing as equal.
TEST(Sculpture, TwoRunsWriteTheSameBytes) {
    std::string files[2];
    for (std::string& bytes : files) {
        const ToolRun run = RunCommand(ZELVANE_SCULPTURE_TOOL " glimmora-twice.hgm");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::ifstream file("glimmora-twice.hgm", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::remove("glimmora-twice.hgm");
    EXPECT_GT(files[0].size(), 100000u);
    EXPECT_TRUE(files[0] == files[1]);
}

}  // namespace
