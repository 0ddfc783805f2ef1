#include "tools/studio/FileWatch.h"

#include <sys/stat.h>

#include <algorithm>

void FileWatch::Look(Entry& entry, int64_t& stamp, int64_t& size) {
    struct stat info {};
    if (stat(entry.path.c_str(), &info) != 0) {
        stamp = -1;
        size = -1;
        return;
    }
    stamp = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
    size = info.st_size;
}

void FileWatch::Watch(const std::vector<std::string>& paths) {
    entries_.clear();
    for (const std::string& path : paths) {
        Entry entry;
        entry.path = path;
        Look(entry, entry.stamp, entry.size);
        entries_.push_back(entry);
    }
}

bool FileWatch::Changed(double& savedAt) {
    bool ready = false, unsettled = false;
    for (Entry& entry : entries_) {
        int64_t stamp = 0, size = 0;
        Look(entry, stamp, size);
        if (stamp != entry.stamp || size != entry.size) {
            entry.stamp = stamp;
            entry.size = size;
            entry.pending = true;
            unsettled = true;
        } else if (entry.pending) {
            ready = true;
        }
    }
    if (!ready || unsettled) return false;
    savedAt = 0.0;
    for (Entry& entry : entries_) {
        if (!entry.pending) continue;
        entry.pending = false;
        if (entry.stamp > 0) savedAt = std::max(savedAt, static_cast<double>(entry.stamp) / 1e9);
    }
    return true;
}
