/*
 * Wraps calloc and realloc so that each block carries a header holding its payload size. Callers
 * get a pointer past the header, and Reallocate uses the stored size to zero only the newly added
 * tail. Every successful Allocate or Reallocate raises a relaxed counter.
 */
#include "base/Runtime.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Each block carries its size in front so that growing it knows which tail
// to zero; the header keeps the payload at the strictest alignment.
constexpr size_t HeaderSize = alignof(std::max_align_t) > sizeof(size_t)
                                  ? alignof(std::max_align_t)
                                  : sizeof(size_t);

std::atomic<uint64_t> allocationCount{0};

size_t& StoredSize(void* header) { return *static_cast<size_t*>(header); }

void* HeaderOf(void* block) { return static_cast<unsigned char*>(block) - HeaderSize; }

void* PayloadOf(void* header) { return static_cast<unsigned char*>(header) + HeaderSize; }

}  // namespace

void* Allocate(size_t size) {
    // Refuses any size whose sum with the header would wrap size_t, which would otherwise allocate
    // a tiny block.
    if (size > SIZE_MAX - HeaderSize) return nullptr;
    void* header = std::calloc(1, HeaderSize + size);
    if (!header) return nullptr;
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    StoredSize(header) = size;
    return PayloadOf(header);
}

void* Reallocate(void* block, size_t size) {
    if (!block) return Allocate(size);
    if (size > SIZE_MAX - HeaderSize) return nullptr;
    // Read before realloc, which may move or free the old header.
    size_t oldSize = StoredSize(HeaderOf(block));
    void* header = std::realloc(HeaderOf(block), HeaderSize + size);
    if (!header) return nullptr;
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    StoredSize(header) = size;
    if (size > oldSize) {
        // For example, growing from 16 to 24 bytes zeroes payload bytes 16 to 23, while shrinking
        // zeroes nothing.
        std::memset(static_cast<unsigned char*>(PayloadOf(header)) + oldSize, 0, size - oldSize);
    }
    return PayloadOf(header);
}

void Release(void* block) {
    if (block) std::free(HeaderOf(block));
}

uint64_t AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }
