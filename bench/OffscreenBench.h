#pragma once
// The show started once per benchmark process on a hidden surface of the
// given size, in the folder holding data/: the current one, or else the build
// tree's. Later calls return the first call's outcome.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/common/OffscreenShow.h"

inline bool BenchShowStarted(int32_t width, int32_t height, std::string& error) {
    static std::string failure;
    static const bool started = [&] {
        std::error_code ignored;
        if (!std::filesystem::is_directory("data") && std::filesystem::is_directory(ZELVANE_BUILD_DIR "/data"))
            std::filesystem::current_path(ZELVANE_BUILD_DIR, ignored);
        return StartOffscreenShow(width, height, 1.0, failure);
    }();
    error = failure;
    return started;
}
