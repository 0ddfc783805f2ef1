// The evaluator's own cost per frame, without GL work: the built-in show with
// its GL nodes inert, and synthetic graphs growing in nodes and inputs.
#include <benchmark/benchmark.h>

#include "audio/AudioClock.h"
#include "base/BeatTime.h"
#include "graph/Evaluator.h"
#include "render/NodeTypes.h"
#include "tests/support/InertGraph.h"

namespace {

uint32_t clockSamples = 0;
uint32_t BenchClock() { return clockSamples; }

void FreshGraph() {
    DestroyGraph();
    RegisterNodeTypes();
    CreateGraph();
    FrameNumber = 0;
}

// A show frame: the clock moves by one 60 Hz frame each time, so the curve,
// the camera, the delay and every pass that reads them recompute.
void BM_BuiltinShowFrame(benchmark::State& state) {
    FreshGraph();
    inert::LoadInertBuiltinProject();
    HookClockSource(BenchClock);
    clockSamples = 40 * static_cast<uint32_t>(SamplesPerBeat);
    for (int i = 0; i < 3; ++i) EvaluateFrame();
    for (auto _ : state) {
        clockSamples += 735;
        EvaluateFrame();
    }
    state.SetItemsProcessed(state.iterations() * inert::GraphSize());
    HookClockSource(nullptr);
}
BENCHMARK(BM_BuiltinShowFrame);

// A steady frame: nothing changes, so the cost is the visits and change
// tests alone.
void BM_SteadyFrame(benchmark::State& state) {
    FreshGraph();
    inert::BuildChainGraph(static_cast<int32_t>(state.range(0)));
    for (int i = 0; i < 3; ++i) EvaluateFrame();
    for (auto _ : state) EvaluateFrame();
    state.SetComplexityN(inert::GraphSize());
    state.SetItemsProcessed(state.iterations() * inert::GraphSize());
}
BENCHMARK(BM_SteadyFrame)->Arg(1000)->Arg(3000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace
