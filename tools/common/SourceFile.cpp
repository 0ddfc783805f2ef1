/*
 * Reads a source file the user edits, refusing anything that is not a regular file or is larger
 * than MaxSourceBytes, and records the file's identity as a modification time in nanoseconds plus
 * a size. On POSIX the file is opened without blocking, checked with fstat on that same
 * descriptor, and read in 64 KiB chunks. On Windows it is checked with stat and then read through
 * an ifstream. IdentityOf only calls stat and returns the default identity of -1, -1 when stat
 * fails.
 */
#include "tools/common/SourceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <string>

#ifdef _WIN32
#include <fstream>
#include <sstream>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// Windows stat gives whole seconds only, so two saves of the same size within one second have the
// same identity.
FileIdentity IdentityFrom(const struct stat& info) { return {int64_t{info.st_mtime} * 1000000000, int64_t{info.st_size}}; }
#else
FileIdentity IdentityFrom(const struct stat& info) {
    // 5 s and 250 ns give 5000000250.
    return {int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec, int64_t{info.st_size}};
}
#endif

const char* KindProblem(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
    if (!S_ISREG(info.st_mode)) return "is not a regular file";
    return nullptr;
}

std::string TooLarge(int64_t size) {
    // Shifting right by 20 gives whole megabytes: 16 << 20 becomes 16.
    return "is too large (" + std::to_string(size) + " bytes, at most " + std::to_string(MaxSourceBytes >> 20) + " MB)";
}

}  // namespace

FileIdentity IdentityOf(const std::string& path) {
    struct stat info {};
    // Every missing or unreadable path gives the same default identity, so such paths compare
    // equal to one another.
    if (stat(path.c_str(), &info) != 0) return {};
    return IdentityFrom(info);
}

#ifdef _WIN32
// Windows has no named pipes in the file system's folders: checking the kind
// first is enough there.
bool ReadSourceFile(const std::string& path, std::string& text, std::string& problem, FileIdentity* identity) {
    struct stat info {};
    // The comma expression sets `problem` and then returns false.
    if (stat(path.c_str(), &info) != 0) return problem = errno == ENOENT ? "does not exist" : "cannot be read", false;
    if (const char* kind = KindProblem(info)) return problem = kind, false;
    if (info.st_size > MaxSourceBytes) return problem = TooLarge(info.st_size), false;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream data;
    data << file.rdbuf();
    if (!file) return problem = "cannot be read", false;
    text = data.str();
    if (identity) *identity = IdentityFrom(info);
    return true;
}
#else
bool ReadSourceFile(const std::string& path, std::string& text, std::string& problem, FileIdentity* identity) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer for ever.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = errno == ENOENT ? "does not exist" : errno == EISDIR ? "is a folder, not a file" : "cannot be read";
        return false;
    }
    struct stat info {};
    // fstat examines the file that was actually opened, even if the path is renamed or replaced
    // afterwards.
    bool ok = fstat(fd, &info) == 0;
    if (!ok) problem = "cannot be read";
    // A pipe or a device is refused here, before any read could block on it or never end.
    if (ok && KindProblem(info)) {
        problem = KindProblem(info);
        ok = false;
    }
    if (ok && info.st_size > MaxSourceBytes) {
        problem = TooLarge(info.st_size);
        ok = false;
    }
    std::string data;
    while (ok) {
        char buffer[65536];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than treated as a failure.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = "cannot be read";
            ok = false;
        }
        // A return of 0 means end of file; a failed read also leaves the loop here, with `ok`
        // already false.
        if (got <= 0) break;
        data.append(buffer, static_cast<size_t>(got));
        // A file that grows while it is read is held to the same limit.
        if (static_cast<int64_t>(data.size()) > MaxSourceBytes) {
            problem = TooLarge(static_cast<int64_t>(data.size()));
            ok = false;
        }
    }
    // The descriptor is closed on every path once the open has succeeded, whether the read
    // succeeded or failed.
    close(fd);
    if (!ok) return false;
    text = std::move(data);
    if (identity) *identity = IdentityFrom(info);
    return true;
}
#endif
