#pragma once
// How the Linux player names the data files it reports on. The player reads
// data/ in the folder it was started from; a viewer who started it from
// another folder sees the absolute path it looked at, and is told once where
// to start it instead.
#include <string>

namespace platform {

// `path` as the file the player looked at: relative paths are taken from
// `workingFolder` (left as they are when that is unknown, empty).
std::string AbsoluteDataPath(const std::string& workingFolder, const char* path);

// The advice that goes with the first data file the player cannot use: empty
// unless the player was started from a folder other than its own and its own
// folder holds data/, where starting it would help.
std::string DataFolderAdvice(const std::string& workingFolder, const std::string& playerFolder,
                             bool playerFolderHasData);

}  // namespace platform
