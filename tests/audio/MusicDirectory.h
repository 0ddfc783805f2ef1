#pragma once
// A scratch working directory for the player's data/music.ogg, entered for
// the life of the object.
#include <cstdint>
#include <filesystem>
#include <vector>

class MusicDirectory {
public:
    MusicDirectory();
    ~MusicDirectory();
    MusicDirectory(const MusicDirectory&) = delete;
    MusicDirectory& operator=(const MusicDirectory&) = delete;

    void WriteMusic(const std::vector<uint8_t>& bytes) const;
    std::filesystem::path Path(const char* name) const { return root / name; }

private:
    std::filesystem::path previous;
    std::filesystem::path root;
};
