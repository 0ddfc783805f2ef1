#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Set once by one thread, waited for by another, with a time-out.
class OneShotEvent {
public:
    void Set() {
        std::lock_guard<std::mutex> lock(mutex);
        set = true;
        changed.notify_all();
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        set = false;
    }
    // False when the time-out passed first.
    bool WaitFor(uint32_t timeoutMilliseconds) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), [this] { return set; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool set = false;
};
