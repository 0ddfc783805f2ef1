// Feeds arbitrary bytes to the mesh parser. Whatever it accepts must survive
// being written out and read back with the same tree.
#include "render/Mesh.h"
#include "render/MeshWriter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Mesh mesh;
    if (!ParseMesh(data, size, mesh)) {
        if (!mesh.parts.empty() || mesh.partCount != 0) std::abort();
        return 0;
    }
    const std::vector<uint8_t> written = WriteMesh(mesh);
    Mesh again;
    if (!ParseMesh(written.data(), written.size(), again)) std::abort();
    if (again.parts.size() != mesh.parts.size() || again.partCount != mesh.partCount) std::abort();
    for (size_t i = 0; i < mesh.parts.size(); ++i) {
        const MeshPart& a = mesh.parts[i];
        const MeshPart& b = again.parts[i];
        if (a.indices != b.indices || a.depth != b.depth || a.childCount != b.childCount ||
            a.positions.size() != b.positions.size())
            std::abort();
    }
    return 0;
}
