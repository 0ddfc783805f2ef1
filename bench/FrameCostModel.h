#pragma once
// The cost model of docs/performance.md: a pass's work, measured on the
// software renderer in units of its own calibration, turned into a range of
// milliseconds on a reference GPU.
//
// A pass is the larger of three times (the GPU overlaps them): arithmetic,
// texture filtering and memory traffic. Each end of the range takes the
// optimistic or the pessimistic value of every assumption at once; the
// central figure takes the middle of each.
#include <algorithm>
#include <array>

// What one pass costs per pixel it shades, and how many pixels it shades.
struct PassWork {
    double pixels = 0.0;             // pixels shaded (all levels and passes of a pyramid)
    double arithmetic = 0.0;         // calibration FMAs per pixel (the software renderer's work less its taps)
    double taps = 0.0;               // texture taps per pixel
    double tapBytes = 16.0;          // bytes of one texel of the texture mostly tapped
    double bytesWritten = 0.0;       // per pixel, to the targets
    double bytesRead = 0.0;          // per pixel, from memory (each input texel once; caches serve the rest)
    double divergence = 1.0;         // the slowest lane of a GPU SIMD group over the software renderer's
    bool clearOnly = false;          // a clear: free with fast clears, or a plain write
};

struct GpuClass {
    const char* name;
    double lanesPerSecond;   // FP32 instructions issued per second, all lanes
    double texelsPerSecond;  // bilinear taps of 4-byte texels per second
    double bytesPerSecond;   // memory bandwidth
};

// Vendor figures at boost clock. The RTX 3060 issues its second FP32 half
// only when no integer work waits, so two thirds of its doubled lanes count.
inline constexpr std::array<GpuClass, 3> ReferenceGpus = {{
    {"integrated (UHD 620 class)", 24 * 8 * 1.00e9, 24 * 1.00e9, 34e9},
    {"GTX 1060 class", 1280 * 1.708e9, 80 * 1.708e9, 192e9},
    {"RTX 3060 class", 3584 * 1.777e9 * 2.0 / 3.0, 112 * 1.777e9, 360e9},
}};

// Every assumption at its optimistic, central and pessimistic value. GPU
// instructions per calibration FMA: Mesa's RADV compiler gives 0.65 to 1.6
// for the passes without data-dependent loops (bench_GpuInstructionCounts
// against bench_FrameCost's fma/px; docs/performance.md).
struct ModelEnd {
    double instructionsPerFma;  // GPU instructions per calibration FMA of shader work
    double arithmeticEfficiency;
    double textureEfficiency;
    double memoryEfficiency;
    bool divergence;            // charge the wider SIMD groups' slowest lanes
    bool clearsWrite;           // clears cost a full write
};
inline constexpr ModelEnd Optimistic = {0.65, 0.8, 0.9, 0.8, false, false};
inline constexpr ModelEnd Central = {1.0, 0.65, 0.75, 0.7, true, false};
inline constexpr ModelEnd Pessimistic = {1.6, 0.5, 0.6, 0.6, true, true};

inline double PassMilliseconds(const PassWork& work, const GpuClass& gpu, const ModelEnd& end) {
    const double bytes = (work.bytesWritten + work.bytesRead) * work.pixels;
    const double memory = bytes / (gpu.bytesPerSecond * end.memoryEfficiency);
    if (work.clearOnly) return end.clearsWrite ? memory * 1e3 : 0.0;
    const double instructions = work.arithmetic * work.pixels * end.instructionsPerFma *
                                (end.divergence ? work.divergence : 1.0);
    const double arithmetic = instructions / (gpu.lanesPerSecond * end.arithmeticEfficiency);
    // Wider texels filter at a fraction of the rate: 8 bytes at half, 16 at a quarter.
    const double texture = work.taps * work.pixels * std::max(1.0, work.tapBytes / 4.0) /
                           (gpu.texelsPerSecond * end.textureEfficiency);
    return std::max({arithmetic, texture, memory}) * 1e3;
}
