#include "tools/studio/FileWatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

TEST(FileWatch, ASaveIsSeenOnceAndARemovedFileCounts) {
    const fs::path dir = fs::temp_directory_path() / "zelvane_studio_filewatch";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path a = dir / "a.glsl", b = dir / "b.glsl";
    std::ofstream(a) << "one";
    std::ofstream(b) << "two";
    FileWatch watch;
    watch.Watch({a.string(), b.string()});
    double savedAt = -1.0;
    EXPECT_FALSE(watch.Changed(savedAt)) << "nothing was saved yet";

    // Same size, same second: only the fine part of the modification time
    // differs. The kernel stamps files from a clock that moves in steps of a
    // few milliseconds, so the save comes a little later than the first write.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::ofstream(b, std::ios::trunc) << "owt";
    EXPECT_TRUE(watch.Changed(savedAt));
    EXPECT_GT(savedAt, 0.0);
    EXPECT_FALSE(watch.Changed(savedAt)) << "a save is reported once";

    fs::remove(a);
    EXPECT_TRUE(watch.Changed(savedAt));
    std::ofstream(a) << "one";
    EXPECT_TRUE(watch.Changed(savedAt)) << "a file written again after it was removed";
    fs::remove_all(dir);
}
