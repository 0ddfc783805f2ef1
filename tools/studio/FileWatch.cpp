/*
 * Remembers each watched path's last seen identity and compares it with the present one. Look
 * updates every entry on each call, so Changed reports a save once and then waits for the files to
 * stand still.
 */
#include "tools/studio/FileWatch.h"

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
        const FileIdentity now = IdentityOf(entry.path);
        // Every entry is still updated after the first difference, since the assignment below runs
        // whatever the comparison gives.
        changed = changed || now != entry.seen;
        entry.seen = now;
    }
    return changed;
}

void FileWatch::Watch(const std::vector<std::string>& paths) {
    entries_.clear();
    for (const std::string& path : paths) entries_.push_back({path, {}});
    Look();
}

void FileWatch::WatchSince(const std::string& path, const FileIdentity& seen) { entries_ = {{path, seen}}; }

bool FileWatch::Changed(double& savedAt) {
    if (!Look()) return false;
    // Up to 40 looks 25 ms apart, about a second; the first look that finds nothing new ends the
    // wait.
    for (int step = 0; step < SettleSteps; ++step) {
        std::this_thread::sleep_for(SettleStep);
        if (!Look()) break;
    }
    savedAt = 0.0;
    // The stamp is divided by 1e9 to give seconds: a stamp of 2500000000 gives 2.5.
    for (const Entry& entry : entries_) savedAt = std::max(savedAt, static_cast<double>(entry.seen.stamp) / 1e9);
    return true;
}
