/*
 * Builds smooth per-vertex normals by summing the unit face normals of the triangles that share
 * each vertex, then renormalising each sum.
 */
#include "render/Mesh.h"

void GenerateNormals(MeshPart& part) {
    part.normals.assign(part.positions.size(), Vec3{0.0f, 0.0f, 0.0f});
    const std::vector<Vec3>& p = part.positions;
    // The t + 2 test stops before any trailing partial triangle.
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const uint32_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
        const Vec3 n = Normalize(Cross(p[b] - p[a], p[c] - p[a]));
        part.normals[a] = part.normals[a] + n;
        part.normals[b] = part.normals[b] + n;
        part.normals[c] = part.normals[c] + n;
    }
    for (Vec3& normal : part.normals) normal = Normalize(normal);
}
