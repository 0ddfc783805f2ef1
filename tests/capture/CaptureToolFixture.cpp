/*
 * Gives each test a scratch folder named after the test and process, with an empty data/ in it,
 * and runs the tool through a shell that first changes into that folder.
 */
#include "tests/capture/CaptureToolFixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// A missing or unreadable file reads as an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ShowRoot() {
    fs::path built = fs::path(ZELVANE_BUILD_DIR);
    return fs::is_directory(built / "data") ? " --root '" + built.string() + "'" : std::string();
}

void CaptureTool::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("zelvane-capture-test-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same test name and process id left, so each test starts
    // from an empty folder.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
}

void CaptureTool::TearDown() { fs::remove_all(dir_); }


ToolResult CaptureTool::Run(const std::string& arguments, const std::string& environment) {
    return RunCaptureTool(dir_, arguments, environment);
}

ToolResult RunCaptureTool(const fs::path& dir, const std::string& arguments, const std::string& environment) {
    // The arguments pass to the shell unquoted, so tests can add redirections such as
    // ">/dev/full"; a non-empty environment must end in a space.
    return RunSplit("cd '" + dir.string() + "' && " + environment + "'" ZELVANE_CAPTURE_TOOL "' " + arguments);
}
