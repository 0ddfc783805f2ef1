// What the player could not use, one line each on standard error, so a
// silent or incomplete show says why.
#include "platform/Platform.h"
#include "platform/linux/DataFileNames.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

namespace platform {
namespace {

std::mutex reportedMutex;
std::set<std::string> reportedFiles;
bool adviceGiven = false;

std::string WorkingFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

std::filesystem::path PlayerFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

void ReportProblem(const std::string& text) { std::fprintf(stderr, "Zelvane: %s\n", text.c_str()); }

void ReportUnusableDataFile(const char* path, const std::string& why) {
    const std::string working = WorkingFolder();
    const std::string file = AbsoluteDataPath(working, path);
    std::string advice;
    {
        std::lock_guard<std::mutex> lock(reportedMutex);
        // Nodes try a missing file again on later frames; once is enough to say it.
        if (!reportedFiles.insert(file).second) return;
        if (!adviceGiven) {
            adviceGiven = true;
            const std::filesystem::path player = PlayerFolder();
            std::error_code error;
            advice = DataFolderAdvice(working, player.string(), std::filesystem::is_directory(player / "data", error));
        }
    }
    ReportProblem("cannot use " + file + ": " + why);
    if (!advice.empty()) ReportProblem(advice);
}

void ReportDataFileProblem(const char* path, const std::string& what) {
    ReportProblem(AbsoluteDataPath(WorkingFolder(), path) + " " + what);
}

}  // namespace platform
