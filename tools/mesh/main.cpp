// zelvane-mesh convert INPUT.obj OUTPUT.hgm
// zelvane-mesh tree FILE.hgm
#include "platform/Platform.h"
#include "render/Mesh.h"
#include "render/MeshWriter.h"
#include "tools/common/CommandLine.h"
#include "tools/mesh/ObjReader.h"
#include "tools/mesh/PartTree.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const cli::Tool Tool{"zelvane-mesh", "zelvane-mesh convert INPUT.obj OUTPUT.hgm\nzelvane-mesh tree FILE.hgm",
                     "Converts a Wavefront OBJ mesh to the player's HGM1 format (one part), or lists the\n"
                     "part tree of an HGM1 file with its counts.",
                     {}, 1, 3};

// The file's bytes; false with the reason in `error`.
bool ReadInput(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    // Passing an error_code makes is_directory report failure instead of throwing; a missing path
    // is then not a folder and fails at the read.
    std::error_code ignored;
    // The comma operator sets the message and returns false.
    if (std::filesystem::is_directory(path, ignored)) return error = path + ": is a folder, not a file", false;
    if (!platform::ReadWholeFile(path.c_str(), bytes)) return error = path + ": cannot be read", false;
    return true;
}

// Wraps the single OBJ part as the mesh's only top-level part, serialises it with WriteMesh and
// writes the bytes.
int Convert(const std::string& input, const std::string& output) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadInput(input, bytes, error)) return cli::Fail(Tool, error);
    MeshPart part;
    if (!ReadObj(std::string(bytes.begin(), bytes.end()), part, error))
        return cli::Fail(Tool, cli::FileMessage(input, error));
    Mesh mesh;
    mesh.partCount = 1;
    mesh.parts.push_back(std::move(part));
    const std::vector<uint8_t> file = WriteMesh(mesh);
    std::FILE* out = std::fopen(output.c_str(), "wb");
    const bool written = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose runs only when the file opened; a failed open, a short write or a failed close all
    // count as not written.
    if (!out || std::fclose(out) != 0 || !written) return cli::Fail(Tool, output + ": cannot be written");
    // Counts come from mesh.parts[0], because `part` has been moved from.
    std::printf("%s: %zu vertices, %d triangles\n", cli::Printable(output).c_str(), mesh.parts[0].positions.size(),
                mesh.parts[0].triangleCount);
    return cli::ExitSuccess;
}

int Tree(const std::string& input) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadInput(input, bytes, error)) return cli::Fail(Tool, error);
    Mesh mesh;
    // ParseMesh reports only success, so every failure gets the same message.
    if (!ParseMesh(bytes.data(), bytes.size(), mesh))
        return cli::Fail(Tool, input + ": not a well-formed HGM1 file (bad magic, truncated or inconsistent)");
    std::fputs(DescribePartTree(mesh).c_str(), stdout);
    return cli::ExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    cli::Arguments args;
    // Any result other than cli::Proceed is returned as the exit code.
    if (int exit = cli::Parse(Tool, argc, argv, args); exit != cli::Proceed) return exit;
    const std::vector<std::string>& words = args.positionals;
    if (words[0] == "convert") {
        // The count includes the command word: convert needs three words, tree needs two.
        if (words.size() != 3) return cli::UsageError(Tool, "convert takes INPUT.obj OUTPUT.hgm");
        return Convert(words[1], words[2]);
    }
    if (words[0] == "tree") {
        if (words.size() != 2) return cli::UsageError(Tool, "tree takes one FILE.hgm");
        return Tree(words[1]);
    }
    return cli::UsageError(Tool, "unknown command '" + words[0] + "': convert or tree");
}
