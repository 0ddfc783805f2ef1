// Threads joined with a time-out, which the playback thread's stop needs.
#include "platform/Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {

// The record stays on the heap while the thread runs, because RunThread reads entry and argument
// from it after StartThread has returned.
struct Thread {
    HANDLE handle;
    void (*entry)(void*);
    void* argument;
};

namespace {

DWORD WINAPI RunThread(LPVOID parameter) {
    Thread* thread = static_cast<Thread*>(parameter);
    thread->entry(thread->argument);
    return 0;
}

}  // namespace

// Returns null when the thread cannot be created, and the record is then freed.
Thread* StartThread(void (*entry)(void*), void* argument) {
    Thread* thread = new Thread{nullptr, entry, argument};
    thread->handle = CreateThread(nullptr, 0, RunThread, thread, 0, nullptr);
    if (thread->handle == nullptr) {
        delete thread;
        return nullptr;
    }
    return thread;
}

// False on a time-out or a failed wait. The thread and its handle are kept, so the caller may wait
// again.
bool JoinThread(Thread* thread, uint32_t timeoutMilliseconds) {
    return WaitForSingleObject(thread->handle, timeoutMilliseconds) == WAIT_OBJECT_0;
}

}  // namespace platform
