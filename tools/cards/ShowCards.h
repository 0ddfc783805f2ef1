#pragma once
// The show's seven picture cards: what each one says and where.
#include <string>

constexpr int CardWidth = 1440;
constexpr int CardHeight = 1080;

// Draws every card into outDir/<name>.png with the DejaVu fonts found in
// fontDir. On failure returns false and says why in `error`.
bool DrawShowCards(const std::string& fontDir, const std::string& outDir, std::string& error);
