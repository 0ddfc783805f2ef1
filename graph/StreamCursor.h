#pragma once
#include <cstdint>

// Reads one Project stream front to back. Reading past the end yields 0 (and
// an empty string) instead of memory beyond the stream; the position still
// counts every read, so an overrun shows.
template <typename T>
class StreamCursor {
public:
    StreamCursor(const T* items, int32_t count) : items_(items), count_(count) {}

    T next() {
        T value = position_ < count_ ? items_[position_] : T(0);
        ++position_;
        return value;
    }

    // A NUL-terminated string at the cursor; the cursor moves past its NUL.
    // The result points into the stream.
    const char* nextString() {
        static const char empty[] = "";
        if (position_ >= count_) {
            ++position_;
            return empty;
        }
        const char* text = reinterpret_cast<const char*>(items_ + position_);
        while (position_ < count_ && items_[position_] != 0) ++position_;
        if (position_ >= count_) return empty;
        ++position_;
        return text;
    }

    int32_t position() const { return position_; }

private:
    const T* items_;
    int32_t count_;
    int32_t position_ = 0;
};
