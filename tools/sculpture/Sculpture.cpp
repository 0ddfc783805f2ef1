#include "tools/sculpture/Sculpture.h"

#include <algorithm>
#include <cstdint>
#include <numbers>

namespace {

constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

struct KnotFrame {
    Vec3 centre, normal, binormal;
};

// The knot's centre line in the xy plane (so it stands upright), with a frame
// whose normal points away from the torus's core circle. That direction is
// periodic with the knot, so the tube closes without a seam, and it is never
// parallel to the tangent, which always has a part along the core circle.
KnotFrame FrameAt(const SculptureShape& shape, float t) {
    const float p = static_cast<float>(shape.windings), q = static_cast<float>(shape.loops);
    const float r = shape.torusRadius + shape.loopRadius * std::cos(q * t);
    const Vec3 centre{r * std::cos(p * t), r * std::sin(p * t), shape.loopRadius * std::sin(q * t)};
    const float dr = -q * shape.loopRadius * std::sin(q * t);
    const Vec3 tangent = Normalize({dr * std::cos(p * t) - p * r * std::sin(p * t),
                                    dr * std::sin(p * t) + p * r * std::cos(p * t),
                                    q * shape.loopRadius * std::cos(q * t)});
    const Vec3 core{shape.torusRadius * std::cos(p * t), shape.torusRadius * std::sin(p * t), 0.0f};
    const Vec3 away = centre - core;
    const Vec3 normal = Normalize(away - tangent * Dot(away, tangent));
    return {centre, normal, Cross(tangent, normal)};
}

void AddVertex(MeshPart& part, Vec3 position, Vec3 normal) {
    part.positions.push_back(position);
    part.normals.push_back(normal);
}

void AddQuad(MeshPart& part, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    part.indices.insert(part.indices.end(), {a, b, c, a, c, d});
}

void AddKnot(const SculptureShape& shape, MeshPart& part) {
    const int facets = shape.facets;
    const uint32_t first = static_cast<uint32_t>(part.positions.size());
    for (int i = 0; i < shape.segments; ++i) {
        const float along = static_cast<float>(i) / shape.segments;
        const KnotFrame frame = FrameAt(shape, Tau * along);
        const float twist = Tau * shape.twistTurns * along;
        auto around = [&](float angle) { return frame.normal * std::cos(angle) + frame.binormal * std::sin(angle); };
        for (int j = 0; j < facets; ++j) {
            // Each facet owns its two corners, so neighbouring facets meet at a
            // hard edge; its normal faces straight out of the flat side.
            const float start = twist + Tau * j / facets, end = twist + Tau * (j + 1) / facets;
            const Vec3 facetNormal = around((start + end) / 2.0f);
            AddVertex(part, frame.centre + around(start) * shape.tubeRadius, facetNormal);
            AddVertex(part, frame.centre + around(end) * shape.tubeRadius, facetNormal);
        }
    }
    const uint32_t ring = static_cast<uint32_t>(2 * facets);
    for (int i = 0; i < shape.segments; ++i) {
        const uint32_t here = first + i * ring, next = first + ((i + 1) % shape.segments) * ring;
        for (uint32_t j = 0; j < static_cast<uint32_t>(facets); ++j)
            AddQuad(part, here + 2 * j, here + 2 * j + 1, next + 2 * j + 1, next + 2 * j);
    }
}

void AddPlinth(const SculptureShape& shape, MeshPart& part) {
    constexpr int Sides = 8;
    const float h = shape.plinthHeight, r = shape.plinthRadius;
    auto corner = [&](int k, float y) {
        const float angle = Tau * k / Sides;
        return Vec3{r * std::cos(angle), y, r * std::sin(angle)};
    };
    for (int k = 0; k < Sides; ++k) {
        const uint32_t base = static_cast<uint32_t>(part.positions.size());
        const Vec3 out = Normalize({std::cos(Tau * (k + 0.5f) / Sides), 0.0f, std::sin(Tau * (k + 0.5f) / Sides)});
        AddVertex(part, corner(k, 0.0f), out);
        AddVertex(part, corner(k + 1, 0.0f), out);
        AddVertex(part, corner(k + 1, h), out);
        AddVertex(part, corner(k, h), out);
        AddQuad(part, base, base + 3, base + 2, base + 1);
    }
    const uint32_t centre = static_cast<uint32_t>(part.positions.size());
    AddVertex(part, {0.0f, h, 0.0f}, {0.0f, 1.0f, 0.0f});
    for (int k = 0; k < Sides; ++k) AddVertex(part, corner(k, h), {0.0f, 1.0f, 0.0f});
    for (uint32_t k = 0; k < Sides; ++k)
        part.indices.insert(part.indices.end(), {centre, centre + 1 + (k + 1) % Sides, centre + 1 + k});
}

}  // namespace

MeshPart GenerateSculpture(const SculptureShape& shape) {
    MeshPart part;
    AddKnot(shape, part);
    // Stand the knot on the plinth, sunk in a little so they read as one piece.
    float lowest = part.positions.front().y;
    for (const Vec3& p : part.positions) lowest = std::min(lowest, p.y);
    const float lift = shape.plinthHeight - 0.15f * shape.tubeRadius - lowest;
    for (Vec3& p : part.positions) p.y += lift;
    AddPlinth(shape, part);
    part.triangleCount = static_cast<int32_t>(part.indices.size() / 3);
    return part;
}
