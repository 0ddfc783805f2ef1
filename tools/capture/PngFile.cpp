#include "tools/capture/PngFile.h"

#include <cerrno>
#include <cstring>

#include <stb_image_write.h>

bool WritePngFile(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& rgb,
                  std::string& error) {
    errno = 0;
    if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
        error = "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}
