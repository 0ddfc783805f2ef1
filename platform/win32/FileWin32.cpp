// Whole-file reads: the size first, then the contents in one read.
#include "platform/Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {

bool ReadWholeFile(const char* path, std::vector<uint8_t>& contents, std::string* why) {
    contents.clear();
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (why) *why = "cannot be opened";
        return false;
    }
    // A pipe or a device would make the read wait for a writer.
    bool ok = GetFileType(file) == FILE_TYPE_DISK;
    if (!ok && why) *why = "not a regular file";
    LARGE_INTEGER size = {};
    if (ok) {
        ok = GetFileSizeEx(file, &size) != FALSE && size.QuadPart >= 0 &&
             static_cast<uint64_t>(size.QuadPart) <= MaxDataFileBytes;
        if (!ok && why) *why = "too large (over 256 MB)";
    }
    if (ok) {
        contents.assign(static_cast<size_t>(size.QuadPart), 0);
        DWORD read = 0;
        // A file that shrank since its size was taken gives a short read: that
        // is a failure, not a shorter file.
        ok = ReadFile(file, contents.data(), static_cast<DWORD>(contents.size()), &read, nullptr) != FALSE &&
             read == contents.size();
        if (!ok && why) *why = "cannot be read whole";
    }
    CloseHandle(file);
    if (!ok) contents.clear();
    return ok;
}

}  // namespace platform
