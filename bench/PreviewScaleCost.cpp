// Seconds per frame of the whole show at preview scales 1, 0.5 and 0.25, in
// one run on one GL context. The offscreen targets shrink with the square of
// the scale; the time per frame should follow them, which the counter
// `of_scale_1` (this scale's time over scale 1's) shows directly.
//
// Each frame is drawn to a finished picture (glFinish) at a display of
// 640 x 480, after two frames that make the targets at this size. On
// llvmpipe a frame at scale 1 takes many seconds, so each scale runs three
// frames.
//
// ZELVANE_BENCH_BEAT picks the moment (default: beat 40, the run down the
// avenue at street level). Run it where data/ is, or from the build tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/BeatTime.h"
#include "bench/OffscreenBench.h"
#include "render/GlEntryTable.h"
#include "tools/common/OffscreenShow.h"

namespace {

constexpr uint32_t SamplesPerFrame = 735;  // 60 frames a second

double BenchBeat() {
    const char* text = std::getenv("ZELVANE_BENCH_BEAT");
    return text ? std::strtod(text, nullptr) : 40.0;
}

double scaleOneSeconds = 0.0;

void SecondsPerFrame(benchmark::State& state) {
    std::string error;
    if (!BenchShowStarted(640, 480, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    RestartOffscreenShow(scale);
    uint32_t clock = static_cast<uint32_t>(BenchBeat() * SamplesPerBeat);
    for (uint32_t before : {2u, 1u}) {
        SetShowClock(clock - before * SamplesPerFrame);
        RenderShowFrame();
    }
    glFinish();

    double seconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        SetShowClock(clock);
        RenderShowFrame();
        glFinish();
        const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(frame);
        seconds += frame;
        clock += SamplesPerFrame;
    }
    const double perFrame = seconds / static_cast<double>(state.iterations());
    if (scale == 1.0) scaleOneSeconds = perFrame;
    if (scaleOneSeconds > 0.0) state.counters["of_scale_1"] = perFrame / scaleOneSeconds;
    state.counters["target_pixels"] = std::round(1440 * scale) * std::round(1080 * scale);
}

}  // namespace

BENCHMARK(SecondsPerFrame)
    ->ArgName("scale_percent")
    ->Arg(100)
    ->Arg(50)
    ->Arg(25)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
