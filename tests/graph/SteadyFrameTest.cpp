#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "audio/AudioClock.h"
#include "base/BeatTime.h"
#include "tests/graph/GraphFixture.h"
#include "tests/support/InertGraph.h"
#include "tests/support/ScopedHook.h"

namespace {

// Counts every allocation made through operator new in this test program,
// next to the runtime's own count of heap blocks.
std::atomic<uint64_t> newCount{0};

uint32_t clockSamples = 0;
uint32_t MovingClock() { return clockSamples; }

uint64_t Allocations() { return newCount.load() + AllocationCount(); }

}  // namespace

void* operator new(size_t size) {
    newCount.fetch_add(1);
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

class SteadyFrameTest : public GraphFixture {};

TEST_F(SteadyFrameTest, ShowFramesAllocateNothing) {
    inert::LoadInertBuiltinProject();
    ScopedClockSource clock(MovingClock);
    clockSamples = 0;
    // The first frames grow what grows once (the delay node's history).
    for (int i = 0; i < 3; ++i) EvaluateFrame();
    uint64_t probe = Allocations();
    Release(Allocate(4));
    std::string grown(100, 'x');
    ASSERT_EQ(Allocations() - probe, 2u) << "both counters must see allocations";
    uint64_t before = Allocations();
    // Across the whole show: camera moves, cards and cue dots switch.
    constexpr uint32_t Beat = static_cast<uint32_t>(SamplesPerBeat);
    for (uint32_t beat = 0; beat < 150; ++beat) {
        clockSamples = beat * Beat + Beat / 2;
        EvaluateFrame();
    }
    EXPECT_EQ(Allocations() - before, 0u);
}

TEST_F(SteadyFrameTest, LargeSteadyGraphsAllocateNothing) {
    inert::BuildChainGraph(2000);
    for (int i = 0; i < 3; ++i) EvaluateFrame();
    uint64_t before = Allocations();
    for (int i = 0; i < 10; ++i) EvaluateFrame();
    EXPECT_EQ(Allocations() - before, 0u);
}
