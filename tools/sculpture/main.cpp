// zelvane-sculpture OUTPUT.hgm
// Writes the show's sculpture mesh.
#include "render/MeshWriter.h"
#include "tools/common/CommandLine.h"
#include "tools/sculpture/Sculpture.h"

#include <cstdio>

int main(int argc, char** argv) {
    const cli::Tool tool{"zelvane-sculpture", "zelvane-sculpture OUTPUT.hgm",
                         "Writes the show's sculpture, a twisted torus knot on a plinth, as an HGM1 mesh file.",
                         {}, 1, 1};
    cli::Arguments args;
    if (int exit = cli::Parse(tool, argc, argv, args); exit != cli::Proceed) return exit;
    const std::string& path = args.positionals[0];

    Mesh mesh;
    mesh.partCount = 1;
    // The default SculptureShape values give the show's sculpture.
    mesh.parts.push_back(GenerateSculpture(SculptureShape{}));
    const std::vector<uint8_t> file = WriteMesh(mesh);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    const bool written = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose runs only when the file opened, and it still runs after a short write; a failed open,
    // write or close all report the path as unwritable.
    if (!out || std::fclose(out) != 0 || !written) return cli::Fail(tool, path + ": cannot be written");
    // The vertex count is the part's number of positions, and the triangle count is the one
    // GenerateSculpture stored.
    std::printf("%s: %zu vertices, %d triangles\n", cli::Printable(path).c_str(), mesh.parts[0].positions.size(),
                mesh.parts[0].triangleCount);
    return cli::ExitSuccess;
}
