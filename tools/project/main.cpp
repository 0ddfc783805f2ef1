// The Project compiler: turns the show's readable Project source into the
// player's four streams, and prints streams back as a table or as source.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/project/ProjectChecks.h"
#include "tools/project/ProjectPrinter.h"
#include "tools/project/SourceParser.h"
#include "tools/project/StreamCodec.h"
#include "tools/project/StreamFile.h"

namespace {

const char Usage[] =
    "usage: zelvane_project compile SOURCE OUTPUT.cpp [STREAMS]\n"
    "       zelvane_project table STREAMS\n"
    "       zelvane_project source STREAMS\n";

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw project::ProjectError{path + ": cannot be read"};
    std::ostringstream data;
    data << file.rdbuf();
    return data.str();
}

void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << data;
    file.close();
    if (!file) throw project::ProjectError{path + ": cannot be written"};
}

int Run(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "compile" && (argc == 4 || argc == 5)) {
        project::Project parsed = project::ParseSource(ReadFile(argv[2]), argv[2]);
        project::CheckProject(parsed, argv[2]);
        project::Streams streams = project::EncodeProject(parsed);
        WriteFile(argv[3], project::StreamsToCpp(streams));
        if (argc == 5) WriteFile(argv[4], project::StreamsToFile(streams));
        return 0;
    }
    if ((command == "table" || command == "source") && argc == 3) {
        project::Streams streams = project::StreamsFromFile(ReadFile(argv[2]));
        project::Project decoded = project::DecodeProject(streams);
        std::cout << (command == "table" ? project::PrintTable(decoded, streams) : project::PrintSource(decoded));
        return 0;
    }
    std::cerr << Usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const project::ProjectError& error) {
        std::cerr << "zelvane_project: " << error.message << '\n';
        return 1;
    }
}
