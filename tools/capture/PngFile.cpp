#include "tools/capture/PngFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

#include "tools/capture/FileReplacement.h"
#include "tools/capture/StopSignals.h"

namespace {

void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

// Writes all of `bytes`; false with errno set when they did not all go.
bool WriteAll(int file, const std::vector<uint8_t>& bytes) {
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(file, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// A device or pipe named as the picture is written as it is.
bool WriteInPlace(const std::string& path, const std::vector<uint8_t>& png, std::string& error) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    written = written && std::fflush(file) == 0;
    const int writeErrno = errno;
    const bool closed = !file || std::fclose(file) == 0;
    if (written && closed) return true;
    const int cause = writeErrno != 0 ? writeErrno : errno;
    error = "cannot write " + path + (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string());
    return false;
}

}  // namespace

bool WritePngFile(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& rgb,
                  std::string& error) {
    std::vector<uint8_t> png;
    if (stbi_write_png_to_func(Append, &png, width, height, 3, rgb.data(), width * 3) == 0) {
        error = "cannot encode the picture for " + path;
        return false;
    }
    if (NamesSpecialFile(path)) return WriteInPlace(path, png, error);
    // The old picture stays whole until the new one is: a full disk or a stop
    // leaves it as it was. Every write and the close are checked.
    FileReplacement replacement;
    if (!BeginReplacement(path, replacement, error)) return false;
    SetAbandonCleanup(-1, replacement.partial.c_str(), nullptr);
    const bool written = WriteAll(replacement.descriptor, png);
    int cause = written ? 0 : errno;
    const bool closed = close(replacement.descriptor) == 0;
    if (cause == 0 && !closed) cause = errno;
    replacement.descriptor = -1;
    bool ok = written && closed;
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(cause);
        AbandonReplacement(replacement);
    } else {
        ok = FinishReplacement(replacement, error);
    }
    SetAbandonCleanup(-1, nullptr, nullptr);
    return ok;
}
