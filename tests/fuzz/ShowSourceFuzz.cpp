// Feeds arbitrary text to the show compiler. Whatever it accepts must come
// back unchanged through the streams file, the decoder and the printed source.
#include "tools/project/ProjectChecks.h"
#include "tools/project/ProjectPrinter.h"
#include "tools/project/SourceParser.h"
#include "tools/project/StreamCodec.h"
#include "tools/project/StreamFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

project::Streams Compile(const std::string& source) {
    project::Project parsed = project::ParseSource(source, "fuzz.project");
    project::CheckProject(parsed, "fuzz.project");
    return project::EncodeProject(parsed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    std::string file;
    try {
        file = project::StreamsToFile(Compile(source));
    } catch (const project::ProjectError&) {
        return 0;
    }
    try {
        project::Project decoded = project::DecodeProject(project::StreamsFromFile(file));
        if (project::StreamsToFile(project::EncodeProject(decoded)) != file) std::abort();
        if (project::StreamsToFile(Compile(project::PrintSource(decoded))) != file) std::abort();
    } catch (const project::ProjectError&) {
        std::abort();
    }
    return 0;
}
