/*
 * Creates a unique temporary folder with a data subfolder and makes it the working directory for
 * the object's lifetime. The destructor returns to the previous directory and removes the folder,
 * ignoring errors. WriteMusic stores the given bytes as data/music.ogg there.
 */
#include "tests/audio/MusicDirectory.h"

#include <cstdlib>
#include <fstream>
#include <string>

MusicDirectory::MusicDirectory() : previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvane-music-XXXXXX").string();
    // mkdtemp fills the XXXXXX in place, and any failure aborts the test run.
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    std::filesystem::create_directory(root / "data");
    std::filesystem::current_path(root);
}

MusicDirectory::~MusicDirectory() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void MusicDirectory::WriteMusic(const std::vector<uint8_t>& bytes) const {
    std::ofstream file(root / "data" / "music.ogg", std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
