// Threads whose join gives up after a time-out, which std::thread cannot do.
#include "platform/Platform.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace platform {

struct Thread {
    pthread_t handle;
    void (*entry)(void*);
    void* argument;
    bool joined;
};

namespace {

void* RunThread(void* thread) {
    Thread* self = static_cast<Thread*>(thread);
    self->entry(self->argument);
    return nullptr;
}

}  // namespace

Thread* StartThread(void (*entry)(void*), void* argument) {
    Thread* thread = new Thread{{}, entry, argument, false};
    if (pthread_create(&thread->handle, nullptr, RunThread, thread) != 0) {
        delete thread;
        return nullptr;
    }
    return thread;
}

bool JoinThread(Thread* thread, uint32_t timeoutMilliseconds) {
    if (thread == nullptr || thread->joined) return true;
    timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += timeoutMilliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMilliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    int result;
    while ((result = pthread_timedjoin_np(thread->handle, nullptr, &deadline)) == EINTR) {
    }
    if (result != 0) return false;
    // The record stays allocated: a caller may still hold it and ask again.
    thread->joined = true;
    return true;
}

}  // namespace platform
