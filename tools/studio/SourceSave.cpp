#include "tools/studio/SourceSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "tools/common/SourceFile.h"

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string SystemProblem(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

// The file the path names in the end: the edit goes into a link's target,
// and the link stays a link.
bool FollowLinks(std::string path, std::string& target, std::string& problem) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = path;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), link, sizeof link);
        if (length <= 0 || static_cast<size_t>(length) == sizeof link) {
            problem = SystemProblem("is a link that cannot be read");
            return false;
        }
        const std::string next(link, static_cast<size_t>(length));
        path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
    }
    problem = "is a loop of symbolic links";
    return false;
}

bool WriteAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t wrote = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool ReadAll(int fd, std::string& text) {
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<size_t>(got));
    }
}

class FileCloser {
public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser() { close(fd_); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    int fd_;
};

// Hard links all name one file, and only writing into it keeps them (so do
// a foreign owner and every other attribute). The room for the new text is
// taken first, so the write cannot run out of it half way; should it fail
// all the same, the old text goes back.
bool WriteInPlace(const std::string& target, const std::string* expected, const std::string& text,
                  std::string& problem) {
    const int fd = open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return problem = SystemProblem("cannot be written"), false;
    const FileCloser closer(fd);
    struct stat info {};
    std::string now;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !ReadAll(fd, now)) return problem = "cannot be read", false;
    if (expected && now != *expected) return problem = ChangedOutside, false;
    if (text.size() > now.size()) {
        const int error = posix_fallocate(fd, 0, static_cast<off_t>(text.size()));
        if (error != 0) {
            errno = error;
            return problem = SystemProblem("cannot be written"), false;
        }
    }
    if (WriteAll(fd, text) && ftruncate(fd, static_cast<off_t>(text.size())) == 0 && fsync(fd) == 0) return true;
    problem = SystemProblem("cannot be written");
    if (!(WriteAll(fd, now) && ftruncate(fd, static_cast<off_t>(now.size())) == 0 && fsync(fd) == 0))
        problem += ", and its old text could not be put back";
    return false;
}

bool Exchange(const std::string& a, const std::string& b) {
    return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

// The new text is written whole under a name of its own beside the file,
// with the file's mode and owner, then takes the file's place in one step.
// `old`: the file as it is, or null for a new one.
bool Replace(const std::string& target, const struct stat* old, const std::string* expected, const std::string& text,
             std::string& problem) {
    // A unique name, made with O_EXCL: never one that exists, never a link followed.
    std::string temporary = target + ".studio-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return problem = SystemProblem("cannot be written"), false;
    mode_t mode = 0;
    if (!old) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool written = WriteAll(fd, text) && fchmod(fd, old ? old->st_mode & 07777 : mode) == 0;
    // A file of another owner keeps its owner: written in place if it cannot be given to them.
    const bool foreign = old && (old->st_uid != geteuid() || old->st_gid != getegid());
    if (written && foreign && fchown(fd, old->st_uid, old->st_gid) != 0) {
        close(fd);
        unlink(temporary.c_str());
        return WriteInPlace(target, expected, text, problem);
    }
    written = written && fsync(fd) == 0;
    if (!written) problem = SystemProblem("cannot be written");
    close(fd);
    if (!written) return unlink(temporary.c_str()), false;

    // The last look at the file before the new text takes its place.
    std::string now, why;
    if (expected && (!ReadSourceFile(target, now, why) || now != *expected)) {
        unlink(temporary.c_str());
        problem = ChangedOutside;
        return false;
    }
    if (!old || !Exchange(temporary, target)) {
        // Without an exchange (a new file, or a file system that cannot swap
        // two names) the rename is the last step, and nothing is looked at after.
        if (rename(temporary.c_str(), target.c_str()) == 0) return true;
        problem = SystemProblem("cannot be written");
        unlink(temporary.c_str());
        return false;
    }
    // The file taken out now has the temporary name: it must be the text compared above.
    std::string taken;
    if (!expected || (ReadSourceFile(temporary, taken, why) && taken == *expected)) {
        unlink(temporary.c_str());
        return true;
    }
    // Another editor saved in between: its text goes back at once, in place
    // of ours. What comes out must be ours; if yet another save came in on
    // top of it, that one is kept beside the file rather than lost.
    std::string back;
    if (Exchange(temporary, target) && ReadSourceFile(temporary, back, why) && back == text) {
        unlink(temporary.c_str());
        problem = "changed outside the studio while saving; nothing written";
        return false;
    }
    problem = "changed outside the studio twice while saving; nothing written, one of the saves is kept as " +
              temporary;
    return false;
}

}  // namespace

bool SaveSourceFile(const std::string& path, const std::string* expected, const std::string& text,
                    std::string& problem) {
    std::string target;
    if (!FollowLinks(path, target, problem)) return false;
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT && !expected) return Replace(target, nullptr, nullptr, text, problem);
        problem = errno == ENOENT ? "does not exist" : SystemProblem("cannot be read");
        return false;
    }
    if (S_ISDIR(info.st_mode)) return problem = "is a folder, not a file", false;
    if (!S_ISREG(info.st_mode)) return problem = "is not a regular file", false;
    // A file without write permission asks not to be written, also of root.
    if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)
        return problem = "is read-only; nothing written", false;
    if (info.st_nlink > 1) return WriteInPlace(target, expected, text, problem);
    return Replace(target, &info, expected, text, problem);
}
