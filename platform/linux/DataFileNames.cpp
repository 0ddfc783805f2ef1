/*
 * Turns a relative data path into the one the player looked at, and builds the start-folder
 * advice; both work on the folder strings alone and never touch the file system.
 */
#include "platform/linux/DataFileNames.h"

namespace platform {

std::string AbsoluteDataPath(const std::string& workingFolder, const char* path) {
    const std::string name(path);
    if (workingFolder.empty() || name.starts_with('/')) return name;
    // A root working folder already ends in a slash: "/" and "data/a" give "/data/a", not
    // "//data/a".
    if (workingFolder.ends_with('/')) return workingFolder + name;
    return workingFolder + "/" + name;
}

std::string DataFolderAdvice(const std::string& workingFolder, const std::string& playerFolder,
                             bool playerFolderHasData) {
    if (workingFolder.empty() || playerFolder.empty() || workingFolder == playerFolder || !playerFolderHasData)
        return {};
    return "the player reads data/ in the folder it is started from, " + workingFolder +
           "; start it from its own folder, " + playerFolder;
}

}  // namespace platform
