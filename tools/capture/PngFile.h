#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGB pixels, top row first, as a PNG file. False with one line
// in `error` when the file cannot be written.
bool WritePngFile(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& rgb,
                  std::string& error);
