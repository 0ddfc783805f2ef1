#pragma once
// Writes a mesh back out in the HGM1 format, for the conversion tool and for
// building test files.
#include "render/Mesh.h"

#include <cstdint>
#include <vector>

// Parts are written in the order of mesh.parts, which must be the file order
// (each parent followed by its childCount children). Texts are left empty;
// a part with an all-zero matrix is written without one.
std::vector<uint8_t> WriteMesh(const Mesh& mesh);
