#pragma once
// Which file of the shader folder each entry of the stage table is made from.
#include <array>
#include <string_view>

constexpr int StageFileCount = 23;

// In stage-table order: program 0's three stages, then the shared fullscreen
// vertex stage and one fragment stage for each of programs 1 to 10.
extern const std::array<std::string_view, StageFileCount> StageFiles;
