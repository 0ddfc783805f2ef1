/*
 * Builds a text listing of a mesh's parts, one line per part, under a header with the top-level
 * and total counts. It relies on mesh.parts being in tree order, with each part's depth recorded,
 * so each line's path can be rebuilt from per-depth sibling counters. Lines are indented two
 * spaces per level and list vertex, triangle and child counts plus the data present.
 */
#include "tools/mesh/PartTree.h"

#include <vector>

namespace {

// Any non-zero element counts as having a matrix; an all-zero matrix is treated as absent.
bool HasMatrix(const MeshPart& part) {
    for (float value : part.matrix)
        if (value != 0.0f) return true;
    return false;
}

// Count(1, "child", "children") gives "1 child"; Count(0, ...) gives "0 children".
std::string Count(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string DescribePartTree(const Mesh& mesh) {
    std::string out = Count(mesh.partCount, "top-level part", "top-level parts") + ", " +
                      Count(mesh.parts.size(), "part", "parts") + " in all\n";
    // next[d]: number the next part at depth d gets among its siblings;
    // current: the numbers along the path to the part being listed.
    std::vector<size_t> next, current;
    for (const MeshPart& part : mesh.parts) {
        // Shrinking on the way back up discards deeper counters, so the next child there restarts
        // at 0. Depths 0,1,1,0,1 give paths 0, 0/0, 0/1, 1, 1/0.
        next.resize(part.depth + 1, 0);
        current.resize(part.depth + 1);
        current[part.depth] = next[part.depth]++;

        out += std::string(2 * part.depth, ' ') + "part ";
        for (size_t level = 0; level < current.size(); ++level) {
            if (level) out += '/';
            out += std::to_string(current[level]);
        }
        out += ": " + Count(part.positions.size(), "vertex", "vertices") + ", " +
               Count(part.indices.size() / 3, "triangle", "triangles");
        out += part.normals.empty() ? ", normals generated at load" : ", normals";
        if (!part.uvs.empty()) out += ", uvs";
        if (!part.boneWeights.empty()) out += ", skin";
        if (HasMatrix(part)) out += ", matrix";
        if (part.childCount) out += ", " + Count(part.childCount, "child", "children");
        out += "\n";
    }
    return out;
}
