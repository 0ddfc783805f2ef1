// The tool run as a user runs it, and its output read by the player's loader.
#include "render/Mesh.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

ToolRun RunTool(const std::string& arguments) { return RunCommand(std::string(ZELVANE_MESH_TOOL) + " " + arguments); }

std::string Data(const char* name) { return std::string(ZELVANE_MESHTOOL_DATA) + "/" + name; }

}  // namespace

TEST(MeshTool, ConvertsARealObjFileThatThePlayerLoads) {
    const ToolRun convert = RunTool("convert " + Data("icosahedron.obj") + " icosahedron.hgm");
    ASSERT_EQ(convert.exitCode, 0) << convert.output;
    EXPECT_EQ(convert.output, "icosahedron.hgm: 32 vertices, 20 triangles\n");

    const ToolRun tree = RunTool("tree icosahedron.hgm");
    EXPECT_EQ(tree.exitCode, 0);
    EXPECT_EQ(tree.output, "1 top-level part, 1 part in all\npart 0: 32 vertices, 20 triangles, normals, uvs\n");

    ASSERT_TRUE(RequireGlContext());
    Mesh mesh;
    ASSERT_TRUE(LoadMesh("icosahedron.hgm", mesh));
    EXPECT_EQ(mesh.partCount, 1u);
    EXPECT_EQ(mesh.parts[0].triangleCount, 20);
    EXPECT_EQ(mesh.parts[0].bufferCount, 4);
    EXPECT_NE(mesh.parts[0].vertexArray, 0u);
    std::remove("icosahedron.hgm");
}

TEST(MeshTool, BadInputGetsOneErrorLineAndANonZeroExit) {
    const ToolRun cases[] = {
        RunTool("convert no-such-file.obj out.hgm"),
        RunTool("tree " + Data("cube.obj")),
        RunTool("convert " + Data("cube.obj") + " /no-such-directory/out.hgm"),
        RunTool("frobnicate"),
    };
    for (const ToolRun& run : cases) {
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_EQ(run.output.rfind("zelvane-mesh: ", 0), 0u) << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    }
}
