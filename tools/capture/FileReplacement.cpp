#include "tools/capture/FileReplacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The path with its links followed; the path itself when it names nothing yet.
std::string FollowLinks(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string followed = real;
    std::free(real);
    return followed;
}

}  // namespace

bool NamesSpecialFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

bool BeginReplacement(const std::string& path, FileReplacement& replacement, std::string& error) {
    replacement.target = FollowLinks(path);
    std::string name = replacement.target + ".partial-XXXXXX";
    // mkstemp makes the name new, so nothing there is followed.
    const int file = mkstemp(name.data());
    if (file < 0) {
        error = "cannot write beside " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat old {};
    if (stat(replacement.target.c_str(), &old) == 0) {
        fchmod(file, old.st_mode & 07777);
        // Only root can give a file away; a file of someone else's that the
        // user may write becomes the user's.
        [[maybe_unused]] const int given = fchown(file, old.st_uid, old.st_gid);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(file, 0666 & ~mask);
    }
    replacement.descriptor = file;
    replacement.partial = name;
    return true;
}

bool FinishReplacement(FileReplacement& replacement, std::string& error) {
    if (rename(replacement.partial.c_str(), replacement.target.c_str()) != 0) {
        error = "cannot name the finished file " + replacement.target + ": " + std::strerror(errno);
        AbandonReplacement(replacement);
        return false;
    }
    replacement.partial.clear();
    return true;
}

void AbandonReplacement(FileReplacement& replacement) {
    if (replacement.descriptor >= 0) close(replacement.descriptor);
    replacement.descriptor = -1;
    if (!replacement.partial.empty()) unlink(replacement.partial.c_str());
    replacement.partial.clear();
}
