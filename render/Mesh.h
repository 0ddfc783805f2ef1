#pragma once
// A mesh file's tree of parts, parsed from the HGM1 format and uploaded into
// one vertex array per part.
#include "base/VectorMath.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct MeshPart {
    uint32_t vertexArray = 0;
    uint32_t buffers[6] = {};
    int32_t triangleCount = 0;
    int32_t bufferCount = 0;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // from the file; generated at upload when it has none
    std::vector<Vec2> uvs;
    std::vector<std::array<uint32_t, 4>> boneIndices;
    std::vector<std::array<float, 4>> boneWeights;
    std::vector<uint32_t> indices;  // three per triangle, each below positions.size()
    float matrix[16] = {};          // all zero when the file gives none
    uint32_t childCount = 0;
    uint32_t depth = 0;  // 0 for a top-level part, parent's depth + 1 for a child
};

struct Mesh {
    // Every part in file order: a depth-first walk of the tree, each parent
    // followed by its children. Kept flat so neither parsing nor destroying a
    // deeply nested file recurses. parts[0] is the first top-level part.
    std::vector<MeshPart> parts;
    uint32_t partCount = 0;  // top-level parts
};

constexpr uint32_t MeshMagic = 0x314D4748;  // "HGM1"
constexpr uint32_t NoMatrixMarker = 0x00010000;
constexpr size_t MeshPartHeaderSize = 64;

// Parses a whole file image. Every count and offset is checked against the
// size and every triangle index against its part's vertex count; a file that
// breaks any of them yields false and an empty mesh. Touches no GL.
bool ParseMesh(const uint8_t* data, size_t size, Mesh& mesh);

// Per-vertex normals from the faces: every triangle adds its unit normal to
// its three corners, then each sum is normalised.
void GenerateNormals(MeshPart& part);

// Creates each part's vertex array and buffers, in file order, generating
// normals for parts that have none; leaves vertex array 0 bound.
void UploadMesh(Mesh& mesh);

// Deletes what UploadMesh made, part by part; parts never uploaded are left
// alone, so a mesh that never reached the GL needs no context.
void ReleaseMesh(Mesh& mesh);

// Reads, parses and uploads a mesh file; false, with nothing uploaded, when
// the file is missing, unreadable or not a well-formed HGM1 file.
bool LoadMesh(const char* path, Mesh& mesh);
