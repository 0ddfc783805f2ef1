/*
 * Tests the player's heap functions: Allocate and Reallocate hand out zero-filled memory, growing
 * keeps old bytes and zeroes new ones, null blocks and sizes that cannot be met are handled,
 * CreateZeroed zeroes memory before the constructor runs, and AllocationCount counts both Allocate
 * and Reallocate calls.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/Runtime.h"

TEST(Runtime, AllocateGivesZeroFilledBlocks) {
    unsigned char* block = static_cast<unsigned char*>(Allocate(4096));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(block[i], 0) << i;
    Release(block);
}

TEST(Runtime, GrowingKeepsContentsAndZeroesTheTail) {
    unsigned char* block = static_cast<unsigned char*>(Allocate(16));
    std::memset(block, 0xAB, 16);
    block = static_cast<unsigned char*>(Reallocate(block, 100000));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(block[i], 0xAB) << i;
    for (int i = 16; i < 100000; ++i) ASSERT_EQ(block[i], 0) << i;
    // Shrinking then growing again must not resurrect the old bytes.
    block = static_cast<unsigned char*>(Reallocate(block, 8));
    block = static_cast<unsigned char*>(Reallocate(block, 16));
    for (int i = 8; i < 16; ++i) ASSERT_EQ(block[i], 0) << i;
    Release(block);
}

TEST(Runtime, NullBlocksAreAccepted) {
    Release(nullptr);
    void* block = Reallocate(nullptr, 32);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(block)[31], 0);
    Release(block);
}

// Both calls give null for a size that cannot be met; the block from Allocate(8) stays valid and
// is released afterwards.
TEST(Runtime, ExhaustedHeapGivesNull) {
    EXPECT_EQ(Allocate(SIZE_MAX), nullptr);
    void* block = Allocate(8);
    EXPECT_EQ(Reallocate(block, SIZE_MAX - 4), nullptr);
    Release(block);
}

// The constructor never writes untouched, so its zeros can only come from the allocation.
TEST(Runtime, ObjectsStartZeroedApartFromTheirConstructor) {
    struct Sample {
        Sample() { set = 5; }
        int set;
        int untouched[8];
    };
    Sample* sample = CreateZeroed<Sample>();
    EXPECT_EQ(sample->set, 5);
    for (int value : sample->untouched) EXPECT_EQ(value, 0);
    DestroyZeroed(sample);
}

// One Allocate plus one Reallocate raise the count by 2, so a Reallocate counts as an allocation
// of its own.
TEST(Runtime, AllocationCountTracksBlocks) {
    uint64_t before = AllocationCount();
    void* block = Allocate(1);
    block = Reallocate(block, 2);
    EXPECT_EQ(AllocationCount() - before, 2u);
    Release(block);
}
