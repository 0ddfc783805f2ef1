#pragma once
#include <cstdint>
#include <new>

#include "base/Runtime.h"

// The one growable array of the engine. It keeps at least one free element
// after every push, so a fresh array (capacity 1) already grows on its first
// push: 2, then 4, 8 and so on. Copies are deep, so arrays of records that
// hold arrays (curve segments, mesh parts) copy their contents too.
template <typename T>
struct GrowArray {
    T* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

    GrowArray() { construct(); }
    GrowArray(const GrowArray& other) {
        construct();
        copyFrom(other);
    }
    GrowArray& operator=(const GrowArray& other) {
        if (this != &other) {
            releaseStorage();
            construct();
            copyFrom(other);
        }
        return *this;
    }
    ~GrowArray() { releaseStorage(); }

    void push(const T& element) {
        if (count + 1 >= capacity) {
            // The element may live in the storage about to be released.
            T copy = element;
            reserve(2 * capacity);
            items[count] = copy;
        } else {
            items[count] = element;
        }
        ++count;
    }

    void reserve(int32_t n) {
        if (capacity >= n) return;
        T* storage = static_cast<T*>(Allocate(sizeof(T) * static_cast<size_t>(n)));
        for (int32_t i = 0; i < n; ++i) new (&storage[i]) T();
        for (int32_t i = 0; i < count; ++i) storage[i] = items[i];
        releaseStorage();
        items = storage;
        capacity = n;
    }

    // Releases the storage and starts over empty, as after construction.
    void reset() {
        releaseStorage();
        construct();
    }

    T& operator[](int32_t index) { return items[index]; }
    const T& operator[](int32_t index) const { return items[index]; }

private:
    void construct() {
        items = nullptr;
        count = 0;
        capacity = 0;
        reserve(1);
        count = 0;
    }

    void copyFrom(const GrowArray& other) {
        reserve(other.capacity);
        for (int32_t i = 0; i < other.count; ++i) items[i] = other.items[i];
        count = other.count;
    }

    void releaseStorage() {
        if (!items) return;
        for (int32_t i = 0; i < capacity; ++i) items[i].~T();
        Release(items);
        items = nullptr;
        capacity = 0;
    }
};
