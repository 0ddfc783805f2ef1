/*
 * Checks the whole-file reader on real files in a per-test temporary folder: large and empty files
 * read fully, and anything that is not a regular file, or is too large, fails with a reason and an
 * emptied buffer.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

class Files : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("zelvane-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Writes the bytes in binary mode and returns the full path; the temporary stream closes at
    // the end of the statement, so the file is complete before anything reads it.
    std::string Write(const char* name, const std::string& bytes) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::filesystem::path folder;
};

}  // namespace

TEST_F(Files, ReadsTheWholeFile) {
    std::string bytes(200000, '\0');
    // i * 7 taken as a char cycles through every byte value, zeros included, so a reader that
    // stopped at a zero or translated bytes would fail.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    // Starts non-empty to show the read replaces the contents rather than appending to them.
    std::vector<uint8_t> contents{1, 2, 3};
    ASSERT_TRUE(platform::ReadWholeFile(Write("big.bin", bytes).c_str(), contents));
    EXPECT_EQ(std::string(contents.begin(), contents.end()), bytes);
}

TEST_F(Files, AnEmptyFileReadsAsNoBytes) {
    std::vector<uint8_t> contents{1, 2, 3};
    ASSERT_TRUE(platform::ReadWholeFile(Write("empty.bin", "").c_str(), contents));
    EXPECT_TRUE(contents.empty());
}

// Anything but a regular file, or one too large to be show data, counts as
// missing and says why; opening a named pipe must not wait for a writer that
// never comes.
TEST_F(Files, OnlyRegularFilesAreRead) {
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    // Sparse: no disk space and nothing read, only the size is looked at.
    std::filesystem::resize_file(Write("huge.png", ""), platform::MaxDataFileBytes + 1);
    struct Case {
        std::string path;
        const char* why;
    };
    const Case cases[] = {{(folder / "absent.bin").string(), "No such file or directory"},
                          {folder.string(), "not a regular file"},
                          {(folder / "pipe").string(), "not a regular file"},
                          {"/dev/zero", "not a regular file"},
                          {(folder / "huge.png").string(), "too large (over 256 MB)"}};
    for (const Case& c : cases) {
        // Refilled on every round, so each failing case must empty it itself.
        std::vector<uint8_t> contents{1, 2, 3};
        std::string why;
        EXPECT_FALSE(platform::ReadWholeFile(c.path.c_str(), contents, &why)) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_TRUE(contents.empty()) << c.path;
    }
}
