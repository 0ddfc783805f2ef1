#pragma once
// Reads a Wavefront OBJ text into one mesh part: positions, texture
// coordinates and normals, polygons triangulated as fans, negative (relative)
// indices resolved.
#include "render/Mesh.h"

#include <string>

// False with a one-line message in `error` (naming the line) when the text
// is not a usable OBJ mesh.
bool ReadObj(const std::string& text, MeshPart& part, std::string& error);
