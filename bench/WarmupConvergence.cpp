// How many warm-up frames the show's temporal state needs before the frame
// the capture tool writes stops changing. The anti-aliasing history, motion
// blur's previous camera and any other feedback start empty on a fresh graph;
// each warm-up count N is compared with a warm-up of 60 frames (one second,
// the tool's old default) at the same clock.
//
// Counters, over the written picture in 8-bit RGB: `mean` is the mean absolute
// difference per channel, `max` the largest, `over8` the share of channel
// values that differ by more than 8 steps. N counts frames as the tool's
// --warmup does, including the graph's first frame, which only fills its
// output node.
//
// The grade's film grain follows the frame number, so two runs that differ
// only in warm-up would never agree; every run here is renumbered after its
// first frame so that its written frame has the same number.
//
// It runs at a preview scale to keep it affordable (ZELVANE_BENCH_SCALE,
// default 0.25) on a 320 x 240 display, each moment and count once.
// ZELVANE_BENCH_BEATS lists the moments (default "40,88,124": the fast run
// down the avenue, the orbit round the sculpture, the climb along the tubes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/BeatTime.h"
#include "bench/OffscreenBench.h"
#include "graph/Evaluator.h"
#include "tools/common/FrameSchedule.h"
#include "tools/common/OffscreenShow.h"

namespace {

constexpr double Fps = 60.0;
constexpr int64_t ReferenceWarmup = 60;
constexpr int32_t Width = 320, Height = 240;
constexpr int32_t WrittenFrameNumber = 1000000;

double BenchScale() {
    const char* text = std::getenv("ZELVANE_BENCH_SCALE");
    return text ? std::strtod(text, nullptr) : 0.25;
}

std::vector<double> BenchBeats() {
    const char* text = std::getenv("ZELVANE_BENCH_BEATS");
    std::stringstream list(text ? text : "40,88,124");
    std::vector<double> beats;
    for (std::string item; std::getline(list, item, ',');) beats.push_back(std::strtod(item.c_str(), nullptr));
    return beats;
}

// The picture written at `beat` after `warmupFrames` frames from a fresh graph.
std::vector<uint8_t> FrameAfterWarmup(double beat, int64_t warmupFrames) {
    RestartOffscreenShow(BenchScale());
    FrameSchedule schedule = BuildFrameSchedule(beat * SamplesPerBeat, 1, Fps, warmupFrames);
    const auto warmupCount = static_cast<int32_t>(schedule.warmup.size());
    for (int32_t i = 0; i < warmupCount; ++i) {
        SetShowClock(schedule.warmup[static_cast<size_t>(i)]);
        RenderShowFrame();
        if (i == 0) FrameNumber = WrittenFrameNumber - (warmupCount - 1);
    }
    SetShowClock(schedule.written[0]);
    RenderShowFrame();
    std::vector<uint8_t> rgb;
    ReadWindowPixels(0, 0, Width, Height, rgb);
    return rgb;
}

const std::vector<uint8_t>& Reference(double beat) {
    static std::map<double, std::vector<uint8_t>> references;
    auto found = references.find(beat);
    if (found == references.end()) found = references.emplace(beat, FrameAfterWarmup(beat, ReferenceWarmup)).first;
    return found->second;
}

void WarmupDifference(benchmark::State& state) {
    std::string error;
    if (!BenchShowStarted(Width, Height, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double beat = BenchBeats().at(static_cast<size_t>(state.range(0)));
    const int64_t warmup = state.range(1);
    const std::vector<uint8_t>& reference = Reference(beat);
    std::vector<uint8_t> frame;
    for (auto _ : state) frame = FrameAfterWarmup(beat, warmup);

    double sum = 0.0;
    int largest = 0, over8 = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        int difference = std::abs(int{frame[i]} - int{reference[i]});
        sum += difference;
        largest = std::max(largest, difference);
        over8 += difference > 8;
    }
    state.counters["beat"] = beat;
    state.counters["mean"] = sum / static_cast<double>(frame.size());
    state.counters["max"] = largest;
    state.counters["over8"] = static_cast<double>(over8) / static_cast<double>(frame.size());
}

void WarmupCounts(benchmark::internal::Benchmark* benchmark) {
    const auto beats = static_cast<int64_t>(BenchBeats().size());
    for (int64_t beat = 0; beat < beats; ++beat)
        for (int64_t warmup : {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 59})
            benchmark->Args({beat, warmup});
}

}  // namespace

BENCHMARK(WarmupDifference)->ArgNames({"moment", "warmup"})->Apply(WarmupCounts)->Iterations(1)->Unit(benchmark::kSecond);
