// zelvane-mesh convert INPUT.obj OUTPUT.hgm
// zelvane-mesh tree FILE.hgm
#include "platform/Platform.h"
#include "render/Mesh.h"
#include "render/MeshWriter.h"
#include "tools/mesh/ObjReader.h"
#include "tools/mesh/PartTree.h"

#include <cstdio>
#include <string>

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "zelvane-mesh: %s\n", message.c_str());
    return 1;
}

int Convert(const char* input, const char* output) {
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(input, bytes)) return Fail(std::string("cannot read ") + input);
    MeshPart part;
    std::string error;
    if (!ReadObj(std::string(bytes.begin(), bytes.end()), part, error))
        return Fail(std::string(input) + ": " + error);
    Mesh mesh;
    mesh.partCount = 1;
    mesh.parts.push_back(std::move(part));
    const std::vector<uint8_t> file = WriteMesh(mesh);
    std::FILE* out = std::fopen(output, "wb");
    if (!out) return Fail(std::string("cannot write ") + output);
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (std::fclose(out) != 0 || !written) return Fail(std::string("cannot write ") + output);
    std::printf("%s: %zu vertices, %d triangles\n", output, mesh.parts[0].positions.size(),
                mesh.parts[0].triangleCount);
    return 0;
}

int Tree(const char* input) {
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(input, bytes)) return Fail(std::string("cannot read ") + input);
    Mesh mesh;
    if (!ParseMesh(bytes.data(), bytes.size(), mesh))
        return Fail(std::string(input) + ": not a well-formed HGM1 file (bad magic, truncated or inconsistent)");
    std::fputs(DescribePartTree(mesh).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "convert" && argc == 4) return Convert(argv[2], argv[3]);
    if (command == "tree" && argc == 3) return Tree(argv[2]);
    return Fail("usage: zelvane-mesh convert INPUT.obj OUTPUT.hgm | zelvane-mesh tree FILE.hgm");
}
