#include "tools/capture/PngFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

namespace {

void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

bool WritePngFile(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& rgb,
                  std::string& error) {
    std::vector<uint8_t> png;
    if (stbi_write_png_to_func(Append, &png, width, height, 3, rgb.data(), width * 3) == 0) {
        error = "cannot encode the picture for " + path;
        return false;
    }
    // Every write and the close are checked: a full disk shows up in either,
    // and a frame cut short must not pass as written.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    written = written && std::fflush(file) == 0;
    const int writeErrno = errno;
    const bool closed = !file || std::fclose(file) == 0;
    if (written && closed) return true;
    const int cause = writeErrno != 0 ? writeErrno : errno;
    error = "cannot write " + path + (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string());
    // A cut-short picture of our own is removed; through a link or on a device
    // there is nothing of ours to remove.
    struct stat status;
    if (file && lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) unlink(path.c_str());
    return false;
}
