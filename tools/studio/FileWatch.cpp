#include "tools/studio/FileWatch.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr auto SettleStep = std::chrono::milliseconds(25);
constexpr int SettleSteps = 40;

}  // namespace

bool FileWatch::Look() {
    bool changed = false;
    for (Entry& entry : entries_) {
        struct stat info {};
        int64_t stamp = -1, size = -1;
        if (stat(entry.path.c_str(), &info) == 0) {
            stamp = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
            size = info.st_size;
        }
        changed = changed || stamp != entry.stamp || size != entry.size;
        entry.stamp = stamp;
        entry.size = size;
    }
    return changed;
}

void FileWatch::Watch(const std::vector<std::string>& paths) {
    entries_.clear();
    for (const std::string& path : paths) entries_.push_back({path});
    Look();
}

bool FileWatch::Changed(double& savedAt) {
    if (!Look()) return false;
    for (int step = 0; step < SettleSteps; ++step) {
        std::this_thread::sleep_for(SettleStep);
        if (!Look()) break;
    }
    savedAt = 0.0;
    for (const Entry& entry : entries_) savedAt = std::max(savedAt, static_cast<double>(entry.stamp) / 1e9);
    return true;
}
