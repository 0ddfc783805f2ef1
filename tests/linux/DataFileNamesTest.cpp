/*
 * Checks the Linux helpers that name data files: how a relative path is made absolute from the
 * working folder, when the player suggests starting from its own folder, and how problems with a
 * file are reported on standard error. The report test runs inside a fresh temporary working
 * folder, so the absolute paths it expects are known.
 */
#include "platform/Platform.h"
#include "platform/linux/DataFileNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(DataFileNames, RelativePathsAreNamedFromTheWorkingFolder) {
    struct Case {
        const char* working;
        const char* path;
        const char* named;
    };
    // An absolute path is kept as it is, a root working folder adds no second slash, and an empty
    // working folder leaves the path relative.
    for (const Case& c : {Case{"/home/viewer", "data/music.ogg", "/home/viewer/data/music.ogg"},
                          Case{"/", "data/music.ogg", "/data/music.ogg"},
                          Case{"/home/viewer", "/opt/zelvane/data/endcard.png", "/opt/zelvane/data/endcard.png"},
                          // The working folder could not be read (removed while the player ran).
                          Case{"", "data/music.ogg", "data/music.ogg"}}) {
        EXPECT_EQ(platform::AbsoluteDataPath(c.working, c.path), c.named) << c.working << " " << c.path;
    }
}

// The advice only where starting the player elsewhere would help.
TEST(DataFileNames, AdviceNamesBothFoldersWhenThePlayersOwnHoldsData) {
    EXPECT_EQ(platform::DataFolderAdvice("/home/viewer", "/home/viewer/zelvane-0.1.0", true),
              "the player reads data/ in the folder it is started from, /home/viewer; "
              "start it from its own folder, /home/viewer/zelvane-0.1.0");
    struct Case {
        const char* working;
        const char* player;
        bool playerHasData;
    };
    // No advice when both folders are the same, when the player's folder holds no data, or when
    // either folder is unknown.
    for (const Case& c : {Case{"/opt/zelvane", "/opt/zelvane", true}, Case{"/home/viewer", "/opt/zelvane", false},
                          Case{"", "/opt/zelvane", true}, Case{"/home/viewer", "", true}}) {
        EXPECT_EQ(platform::DataFolderAdvice(c.working, c.player, c.playerHasData), "")
            << c.working << " " << c.player << " " << c.playerHasData;
    }
}

namespace {

// Each test runs with a fresh folder under the system temp folder as its working folder, named by
// the run's random seed and the test's name; TearDown returns to the old folder before deleting
// the new one.
class DataFileReports : public testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("zelvane-reports-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path previous;
    std::filesystem::path folder;
};

}  // namespace

// The test program's own folder holds no data/, so no advice follows.
TEST_F(DataFileReports, NameTheFileByItsAbsolutePathOncePerFile) {
    ::testing::internal::CaptureStderr();
    // The same file reported twice prints one line; the other report puts its text straight after
    // the absolute name.
    platform::ReportUnusableDataFile("data/titlecard.png", "No such file or directory");
    platform::ReportUnusableDataFile("data/titlecard.png", "No such file or directory");
    platform::ReportDataFileProblem("data/music.ogg", "covers 18.0 s of the 81.7 s show; the rest plays silently");
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string data = (folder / "data").string();
    EXPECT_EQ(said, "Zelvane: cannot use " + data + "/titlecard.png: No such file or directory\n" +
                        "Zelvane: " + data + "/music.ogg covers 18.0 s of the 81.7 s show; the rest plays silently\n");
}
