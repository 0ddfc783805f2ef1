#pragma once
// A readable listing of a mesh's part tree with each part's counts.
#include "render/Mesh.h"

#include <string>

std::string DescribePartTree(const Mesh& mesh);
