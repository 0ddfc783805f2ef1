// The tool run as a user runs it, and its output read by the player's loader.
#include "render/Mesh.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ToolConvention.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Joins the tool path that the build defines with the given arguments into one command line. The
// ToolRun that comes back carries the exit code and the captured output that the tests compare.
ToolRun RunTool(const std::string& arguments) { return RunCommand(std::string(ZELVANE_MESH_TOOL) + " " + arguments); }

// Builds paths under the data folder that the build defines, so the inputs do not depend on the
// working directory the test runs in.
std::string Data(const char* name) { return std::string(ZELVANE_MESHTOOL_DATA) + "/" + name; }

}  // namespace

TEST(MeshTool, ConvertsARealObjFileThatThePlayerLoads) {
    // The output file lands in the working directory, and the remove at the end of the test
    // deletes it once the loader has read it.
    const ToolRun convert = RunTool("convert " + Data("icosahedron.obj") + " icosahedron.hgm");
    ASSERT_EQ(convert.exitCode, 0) << convert.output;
    EXPECT_EQ(convert.output, "icosahedron.hgm: 32 vertices, 20 triangles\n");

    const ToolRun tree = RunTool("tree icosahedron.hgm");
    EXPECT_EQ(tree.exitCode, 0);
    EXPECT_EQ(tree.output, "1 top-level part, 1 part in all\npart 0: 32 vertices, 20 triangles, normals, uvs\n");

    // The loader needs a GL context. The checks on the tool's text output above run even where no
    // context can be made.
    ASSERT_TRUE(RequireGlContext());
    Mesh mesh;
    ASSERT_TRUE(LoadMesh("icosahedron.hgm", mesh));
    EXPECT_EQ(mesh.partCount, 1u);
    EXPECT_EQ(mesh.parts[0].triangleCount, 20);
    EXPECT_EQ(mesh.parts[0].bufferCount, 4);
    EXPECT_NE(mesh.parts[0].vertexArray, 0u);
    std::remove("icosahedron.hgm");
}

TEST(MeshTool, KeepsTheToolsConventionForBadArgumentsAndBadFiles) {
    ExpectHelpAndVersion(ZELVANE_MESH_TOOL, "zelvane-mesh");
    std::ofstream("nan.obj") << "v 0 0 0\nv 1 nan 0\nv 0 1 0\nf 1 2 3\n";
    std::ofstream("malformed.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3x\n";
    std::filesystem::create_directories("folder.obj");
    // Each row gives the arguments, the expected exit code and the expected message. Every
    // argument mistake expects 2, and every file that cannot be read, parsed or written expects 1.
    ExpectRefusals(ZELVANE_MESH_TOOL, "zelvane-mesh",
                   {
                       {"", 2, "missing arguments"},
                       {"frobnicate", 2, "unknown command 'frobnicate'"},
                       {"convert in.obj", 2, "convert takes INPUT.obj OUTPUT.hgm"},
                       {"tree a.hgm b.hgm", 2, "tree takes one FILE.hgm"},
                       {"--scale 2 tree a.hgm", 2, "unknown option '--scale'"},
                       {"convert no-such-file.obj out.hgm", 1, "no-such-file.obj: cannot be read"},
                       {"convert folder.obj out.hgm", 1, "folder.obj: is a folder, not a file"},
                       {"convert nan.obj out.hgm", 1, "nan.obj:2: not a finite number: \"nan\""},
                       {"convert malformed.obj out.hgm", 1, "malformed.obj:4: position index \"3x\" is not a whole number"},
                       {"tree " + Data("cube.obj"), 1, Data("cube.obj") + ": not a well-formed HGM1 file"},
                       {"convert " + Data("cube.obj") + " /no-such-directory/out.hgm", 1,
                        "/no-such-directory/out.hgm: cannot be written"},
                   });
    // None of the refused convert runs may leave an out.hgm behind, including the one aimed at a
    // directory that does not exist.
    EXPECT_FALSE(std::filesystem::exists("out.hgm"));
}
