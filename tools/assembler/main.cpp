// Writes the player's built-in shader texts: every stage of the stage table
// assembled from the shader folder, as one C++ source.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assembler/ShaderAssembler.h"
#include "tools/assembler/ShaderLibrarySource.h"
#include "tools/assembler/StageFiles.h"
#include "tools/common/CommandLine.h"

int main(int argc, char** argv) {
    const cli::Tool tool{"zelvane-assemble-shaders", "zelvane-assemble-shaders SHADER_FOLDER OUTPUT.cpp",
                         "Assembles every stage of the shader library from SHADER_FOLDER (include lines\n"
                         "replaced by the shared pieces) and writes them as one C++ source.",
                         {}, 2, 2};
    cli::Arguments args;
    if (int exit = cli::Parse(tool, argc, argv, args); exit != cli::Proceed) return exit;
    const std::string& folder = args.positionals[0];
    const std::string& outPath = args.positionals[1];

    std::vector<std::string> texts;
    for (std::string_view stage : StageFiles) {
        AssembledStage assembled;
        AssemblyError error;
        if (!AssembleStage(folder, std::string(stage), assembled, error)) return cli::Fail(tool, DescribeError(error));
        texts.push_back(assembled.text);
    }
    std::string source, error;
    if (!ShaderLibrarySource(texts, source, error)) return cli::Fail(tool, error);

    // Leave an unchanged file alone so nothing downstream rebuilds. Only a
    // regular file of the same size is read back: a device or a named pipe
    // could give bytes without end or none at all.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(outPath, ignored) &&
        std::filesystem::file_size(outPath, ignored) == source.size()) {
        std::ifstream previousFile(outPath, std::ios::binary);
        std::ostringstream previous;
        previous << previousFile.rdbuf();
        if (previousFile && previous.str() == source) return cli::ExitSuccess;
    }
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) return cli::Fail(tool, outPath + ": cannot be written");
    return cli::ExitSuccess;
}
