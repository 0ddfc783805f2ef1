#pragma once
// Constant tables that match a program node's inputs to uniform locations and
// texture units purely by order.
#include "render/ShaderPrograms.h"

#include <cstdint>

struct ParamPair {
    int32_t location;
    int32_t components;  // 1 to 4
};

constexpr int ParamTableSize = 150;
constexpr int UnitTableSize = 21;

extern const ParamPair ParamTable[ParamTableSize];
extern const int32_t ParamTableStart[ProgramCount];
extern const int32_t ParamTableCount[ProgramCount];

extern const int32_t UnitTable[UnitTableSize];
extern const int32_t UnitTableStart[ProgramCount];
extern const int32_t UnitTableCount[ProgramCount];
