#include "platform/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

bool Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

bool ReadWholeFile(const char* path, std::vector<uint8_t>& contents, std::string* why) {
    contents.clear();
    // Without O_NONBLOCK, opening a named pipe waits for a writer for good;
    // a regular file reads the same either way.
    const int file = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return Fail(why, std::strerror(errno));
    struct stat info;
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(file);
        return Fail(why, "not a regular file");
    }
    if (static_cast<uint64_t>(info.st_size) > MaxDataFileBytes) {
        close(file);
        return Fail(why, "too large (over 256 MB)");
    }
    const size_t size = static_cast<size_t>(info.st_size);
    contents.resize(size);
    size_t done = 0;
    int readError = 0;
    while (done < size) {
        const ssize_t got = read(file, contents.data() + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) readError = errno;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    close(file);
    // A file cut short while it was read is as unusable as a missing one.
    if (done != size) {
        contents.clear();
        return Fail(why, readError ? std::strerror(readError) : "shorter than its size");
    }
    return true;
}

}  // namespace platform
