// Feeds arbitrary bytes to the streams file reader and the printers. Streams
// that also pass the compiler's checks must print the same after another
// round through the encoder.
#include "tools/project/ProjectChecks.h"
#include "tools/project/ProjectPrinter.h"
#include "tools/project/StreamCodec.h"
#include "tools/project/StreamFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    project::Streams streams;
    project::Project decoded;
    try {
        streams = project::StreamsFromFile(std::string(reinterpret_cast<const char*>(data), size));
        decoded = project::DecodeProject(streams);
    } catch (const project::ProjectError&) {
        return 0;
    }
    project::PrintTable(decoded, streams);
    const std::string source = project::PrintSource(decoded);
    try {
        project::CheckProject(decoded, "fuzz.streams");
    } catch (const project::ProjectError&) {
        return 0;
    }
    try {
        if (project::PrintSource(project::DecodeProject(project::EncodeProject(decoded))) != source) std::abort();
    } catch (const project::ProjectError&) {
        std::abort();
    }
    return 0;
}
