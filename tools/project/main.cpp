// The Project compiler: turns the show's readable Project source into the
// player's four streams, and prints streams back as a table or as source.
#include <fstream>
#include <string>

#include "tools/common/CommandLine.h"
#include "tools/common/SourceFile.h"
#include "tools/project/ProjectChecks.h"
#include "tools/project/ProjectPrinter.h"
#include "tools/project/SourceParser.h"
#include "tools/project/StreamCodec.h"
#include "tools/project/StreamFile.h"

namespace {

const cli::Tool Tool{
    "zelvane-project",
    "zelvane-project compile SOURCE OUTPUT.cpp [STREAMS]\nzelvane-project table STREAMS\nzelvane-project source STREAMS",
    "Compiles the show's Project source (show/show.project) into the player's four streams\n"
    "as C++, and prints a streams file back as a table of nodes or as source.",
    {}, 2, 4};

// Sources and streams alike: regular files only, opened without blocking,
// and refused past a size no show comes near before memory is taken.
std::string ReadFile(const std::string& path) {
    std::string text, problem;
    // The reader's problem text gets the path in front, so every failure names the file.
    if (!ReadSourceFile(path, text, problem)) throw project::ProjectError{path + ": " + problem};
    return text;
}

void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << data;
    file.close();
    // Checked after close, so a failure to open, write or flush all show in the stream state.
    if (!file) throw project::ProjectError{path + ": cannot be written"};
}

// Keeps the raw streams next to their decoded Project: the table needs both, and the source
// printer only the Project.
struct StreamsFile {
    project::Streams streams;
    project::Project decoded;
};

// The codec's faults carry no file name of their own.
StreamsFile ReadStreams(const std::string& path) {
    std::string data = ReadFile(path);
    try {
        StreamsFile file;
        file.streams = project::StreamsFromFile(data);
        // Decoding here means both table and source refuse streams the codec cannot read before
        // anything is printed.
        file.decoded = project::DecodeProject(file.streams);
        return file;
    } catch (const project::ProjectError& error) {
        throw project::ProjectError{path + ": " + error.message};
    }
}

int Run(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "compile") {
        if (words.size() < 3) return cli::UsageError(Tool, "compile takes SOURCE OUTPUT.cpp [STREAMS]");
        // The source path goes along with the text so that parse and check errors can name it.
        project::Project parsed = project::ParseSource(ReadFile(words[1]), words[1]);
        project::CheckProject(parsed, words[1]);
        // Encoding runs only on a project that has passed CheckProject, as EncodeProject expects a
        // checked Project.
        project::Streams streams = project::EncodeProject(parsed);
        WriteFile(words[2], project::StreamsToCpp(streams));
        // The optional third path gets the same streams as a file, which table and source can read
        // back.
        if (words.size() == 4) WriteFile(words[3], project::StreamsToFile(streams));
        return cli::ExitSuccess;
    }
    if (command == "table" || command == "source") {
        if (words.size() != 2) return cli::UsageError(Tool, command + " takes one STREAMS file");
        StreamsFile file = ReadStreams(words[1]);
        return cli::PrintResult(Tool, command == "table" ? project::PrintTable(file.decoded, file.streams)
                                                         : project::PrintSource(file.decoded));
    }
    return cli::UsageError(Tool, "unknown command '" + command + "': compile, table or source");
}

}  // namespace

int main(int argc, char** argv) {
    cli::Arguments args;
    if (int exit = cli::Parse(Tool, argc, argv, args); exit != cli::Proceed) return exit;
    try {
        // Any ProjectError from reading, parsing, checking, encoding or writing ends up here as
        // one failure message; other exceptions are not caught.
        return Run(args.positionals);
    } catch (const project::ProjectError& error) {
        return cli::Fail(Tool, error.message);
    }
}
