// What the player could not use, one line each on standard error, so a
// silent or incomplete show says why.
#include "platform/Platform.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace platform {
namespace {

std::mutex reportedMutex;
std::set<std::string> reportedFiles;

}  // namespace

void ReportProblem(const std::string& text) { std::fprintf(stderr, "Zelvane: %s\n", text.c_str()); }

void ReportUnusableDataFile(const char* path, const std::string& why) {
    {
        std::lock_guard<std::mutex> lock(reportedMutex);
        // Nodes try a missing file again on later frames; once is enough to say it.
        if (!reportedFiles.insert(path).second) return;
    }
    ReportProblem(std::string("cannot use ") + path + ": " + why);
}

}  // namespace platform
