#include "platform/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool ReadWholeFile(const char* path, std::vector<uint8_t>& contents) {
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat info;
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(file);
        return false;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    contents.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(file, contents.data() + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    close(file);
    // A file cut short while it was read is as unusable as a missing one.
    if (done != size) {
        contents.clear();
        return false;
    }
    return true;
}

}  // namespace platform
