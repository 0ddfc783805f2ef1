#pragma once
// Reading a source the user edits (the show, a shader piece). Only a regular
// file is read: a named pipe or a device given in its place would block the
// reader or never end, so the file is opened without blocking and checked
// before a byte is read. The file's identity (modification time and size) is
// taken from the same open file, so a save made after it was read is seen as
// a change by whoever watches it, however long the reader takes to start.
#include <cstdint>
#include <string>

struct FileIdentity {
    int64_t stamp = -1;  // modification time in nanoseconds; -1: missing or unreadable
    int64_t size = -1;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` now (without opening it).
FileIdentity IdentityOf(const std::string& path);

// The largest source read: the show's source and its shader pieces are tens
// of kilobytes, and a stage is refused past 4 MB anyway. A larger file (a
// sparse one costs nothing on disk) is refused before memory is taken for it.
constexpr int64_t MaxSourceBytes = int64_t{16} << 20;

// Reads the whole regular file at `path` into `text`. Otherwise false with
// the reason in `problem`, to follow the file's name: "does not exist", "is a
// folder, not a file", "is not a regular file", "is too large (... bytes, at
// most 16 MB)" or "cannot be read". `identity`, when given, receives the
// identity of what was read.
bool ReadSourceFile(const std::string& path, std::string& text, std::string& problem,
                    FileIdentity* identity = nullptr);
