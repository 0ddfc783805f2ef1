// Reading the sources the studio and the tools watch: regular files only,
// never blocking, with the identity of what was read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tools/common/ShowBuild.h"
#include "tools/common/SourceFile.h"
#include "tools/studio/FileWatch.h"

namespace fs = std::filesystem;

namespace {

class SourceRead : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zelvane_source_read_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

}  // namespace

TEST_F(SourceRead, OnlyARegularFileIsReadAndNothingBlocks) {
    std::ofstream(dir_ / "show.project") << "length 4\n";
    fs::create_directories(dir_ / "folder");
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        bool reads;
        const char* problem;
    };
    const Case cases[] = {
        {"show.project", true, ""},
        {"folder", false, "is a folder, not a file"},
        // Opening a pipe nobody writes would wait for ever without O_NONBLOCK.
        {"pipe", false, "is not a regular file"},
        {"gone", false, "does not exist"},
    };
    for (const Case& c : cases) {
        std::string text, problem;
        FileIdentity identity;
        EXPECT_EQ(ReadSourceFile((dir_ / c.name).string(), text, problem, &identity), c.reads) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
        if (c.reads) {
            EXPECT_EQ(text, "length 4\n");
            EXPECT_EQ(identity, IdentityOf((dir_ / c.name).string()));
        }
    }
    std::string error;
    EXPECT_EQ(CompileShow((dir_ / "pipe").string(), error), nullptr);
    EXPECT_EQ(error, (dir_ / "pipe").string() + ": is not a regular file");
}

// A save made after the show was read but before watching began (the
// studio's start-up: window, programs and graph come in between) is seen.
TEST_F(SourceRead, ASaveBetweenTheReadAndTheWatchIsSeen) {
    const fs::path show = dir_ / "show.project";
    std::ofstream(show) << "length 4\n";
    std::string text, problem;
    FileIdentity read;
    ASSERT_TRUE(ReadSourceFile(show.string(), text, problem, &read));
    // The kernel stamps files from a clock that moves in steps of a few milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::ofstream(show, std::ios::trunc) << "length 8\n";

    FileWatch watch;
    watch.WatchSince(show.string(), read);
    double savedAt = 0.0;
    EXPECT_TRUE(watch.Changed(savedAt));
    EXPECT_FALSE(watch.Changed(savedAt)) << "a save is reported once";

    // Replaced by a pipe while watched: a change, and reading it does not block.
    fs::remove(show);
    ASSERT_EQ(::mkfifo(show.c_str(), 0600), 0);
    EXPECT_TRUE(watch.Changed(savedAt));
    std::string error;
    EXPECT_EQ(CompileShow(show.string(), error), nullptr);
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
}
