#pragma once
// "glimmora": a twisted, faceted torus knot standing upright on a low
// octagonal plinth. Facets meet at hard edges (each facet has its own
// vertices) while normals run smoothly along the knot's length.
#include "render/Mesh.h"

struct SculptureShape {
    int windings = 2;        // times the knot goes round the torus's axis
    int loops = 3;           // times it passes through the hole
    int segments = 2400;     // rings along the knot
    int facets = 7;          // flat sides of the tube
    int twistTurns = 9;      // whole turns of the facets along the knot
    float torusRadius = 3.0f;
    float loopRadius = 1.35f;
    float tubeRadius = 0.7f;
    float plinthRadius = 2.2f;
    float plinthHeight = 0.6f;
};

// One part, no matrix, base at y = 0, centred on the y axis.
MeshPart GenerateSculpture(const SculptureShape& shape);
