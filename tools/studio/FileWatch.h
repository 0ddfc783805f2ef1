#pragma once
// Notices saved files by looking at their modification time and size. Editors
// save in different ways (in place, or a new file renamed over the old one),
// and looking at the path catches both.
#include <string>
#include <vector>

#include "tools/common/SourceFile.h"

class FileWatch {
public:
    // Starts watching exactly these files, taking their present state as seen.
    void Watch(const std::vector<std::string>& paths);
    // Starts watching one file whose content in use was read when it had
    // `seen`: a save made since then counts as a change, however long ago
    // the read was.
    void WatchSince(const std::string& path, const FileIdentity& seen);
    // True when a file changed since it was last seen. A save still being
    // written is waited for (until the files look the same twice in a row,
    // at most a second), so it is not read half done. `savedAt` receives the
    // newest modification time (seconds since the epoch) of the files.
    bool Changed(double& savedAt);

private:
    struct Entry {
        std::string path;
        FileIdentity seen;
    };
    // Takes every file's present state; true when any differs from the last.
    bool Look();
    std::vector<Entry> entries_;
};
