#pragma once
#include <cstdint>

namespace project {

constexpr int32_t ProgramCount = 11;

// What each shader program takes from a node: float components (the sum over
// its uniform table entries) and texture or buffer units. Program nodes must
// supply exactly these, or uniforms would be fed from the wrong inputs.
constexpr int32_t ProgramFloatComponents[ProgramCount] = {23, 1, 4, 4, 24, 0, 3, 21, 20, 32, 129};
constexpr int32_t ProgramUnits[ProgramCount] = {0, 4, 1, 3, 1, 1, 2, 1, 2, 1, 5};

}  // namespace project
