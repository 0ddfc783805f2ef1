// The bounds-checked HGM1 parser on a mesh of the size a show might carry:
// how fast a whole file image is read into parts (no GL involved).
#include "render/Mesh.h"
#include "render/MeshWriter.h"

#include <benchmark/benchmark.h>

namespace {

// A grid of n x n quads with uvs: (n + 1)^2 vertices, 2 n^2 triangles.
std::vector<uint8_t> GridFile(uint32_t n) {
    Mesh mesh;
    mesh.partCount = 1;
    MeshPart part;
    for (uint32_t y = 0; y <= n; ++y)
        for (uint32_t x = 0; x <= n; ++x) {
            part.positions.push_back({static_cast<float>(x), static_cast<float>(y), 0.0f});
            part.uvs.push_back({static_cast<float>(x) / n, static_cast<float>(y) / n});
        }
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x) {
            const uint32_t a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            part.indices.insert(part.indices.end(), {a, b, d, a, d, c});
        }
    mesh.parts.push_back(std::move(part));
    return WriteMesh(mesh);
}

void ParseGrid(benchmark::State& state) {
    const std::vector<uint8_t> file = GridFile(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        Mesh mesh;
        benchmark::DoNotOptimize(ParseMesh(file.data(), file.size(), mesh));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
    state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}

void GenerateGridNormals(benchmark::State& state) {
    const std::vector<uint8_t> file = GridFile(static_cast<uint32_t>(state.range(0)));
    Mesh mesh;
    ParseMesh(file.data(), file.size(), mesh);
    for (auto _ : state) {
        GenerateNormals(mesh.parts[0]);
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] = static_cast<double>(mesh.parts[0].triangleCount);
}

}  // namespace

BENCHMARK(ParseGrid)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(GenerateGridNormals)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
