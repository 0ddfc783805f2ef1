#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

// Heap blocks for the player's own objects and arrays. Every block starts
// zero-filled and a grown block's new tail is zeroed, so constructors only
// set what differs from zero.

// A block of size bytes, every byte 0; null when the heap is exhausted.
void* Allocate(size_t size);
// Resizes block (null: same as Allocate), keeping its contents and zeroing
// any added bytes; null on failure, leaving the old block untouched.
void* Reallocate(void* block, size_t size);
// Returns block to the heap; null is accepted and ignored.
void Release(void* block);

// How many blocks Allocate and Reallocate have handed out since start-up,
// so tests and benchmarks can prove a code path allocates nothing.
uint64_t AllocationCount();

// Allocates a zero-filled T and constructs it; null when the heap is
// exhausted.
template <typename T>
T* CreateZeroed() {
    void* block = Allocate(sizeof(T));
    return block ? new (block) T() : nullptr;
}

// Destroys and releases an object made by CreateZeroed; null is ignored.
template <typename T>
void DestroyZeroed(T* object) {
    if (!object) return;
    // A base pointer may sit inside the block; free from the object's start.
    void* block = object;
    if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<void*>(object);
    object->~T();
    Release(block);
}
