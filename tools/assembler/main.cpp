// Writes the player's built-in shader texts: every stage of the stage table
// assembled from the shader folder, as one C++ source.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assembler/ShaderAssembler.h"
#include "tools/assembler/ShaderLibrarySource.h"
#include "tools/assembler/StageFiles.h"

namespace {

int Fail(const std::string& message) {
    std::cerr << "zelvane_assemble_shaders: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zelvane_assemble_shaders SHADER_FOLDER OUTPUT.cpp\n";
        return 2;
    }
    std::vector<std::string> texts;
    for (std::string_view stage : StageFiles) {
        AssembledStage assembled;
        AssemblyError error;
        if (!AssembleStage(argv[1], std::string(stage), assembled, error)) return Fail(DescribeError(error));
        texts.push_back(assembled.text);
    }
    std::string source, error;
    if (!ShaderLibrarySource(texts, source, error)) return Fail(error);

    // Leave an unchanged file alone so nothing downstream rebuilds.
    std::ifstream previousFile(argv[2], std::ios::binary);
    std::ostringstream previous;
    previous << previousFile.rdbuf();
    if (previousFile && previous.str() == source) return 0;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) return Fail(std::string(argv[2]) + ": cannot be written");
    return 0;
}
