// zelvane-sculpture OUTPUT.hgm
// Writes the show's sculpture mesh.
#include "render/MeshWriter.h"
#include "tools/sculpture/Sculpture.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "zelvane-sculpture: usage: zelvane-sculpture OUTPUT.hgm\n");
        return 1;
    }
    Mesh mesh;
    mesh.partCount = 1;
    mesh.parts.push_back(GenerateSculpture(SculptureShape{}));
    const std::vector<uint8_t> file = WriteMesh(mesh);
    std::FILE* out = std::fopen(argv[1], "wb");
    const bool written = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (!out || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "zelvane-sculpture: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu vertices, %d triangles\n", argv[1], mesh.parts[0].positions.size(),
                mesh.parts[0].triangleCount);
    return 0;
}
