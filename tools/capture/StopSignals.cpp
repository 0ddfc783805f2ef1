#include "tools/capture/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

volatile std::sig_atomic_t requested = 0;

// Read by the handler, so written only while no signal can be handled.
volatile std::sig_atomic_t abandonChild = -1;
char abandonPaths[2][4096];

void SetPath(char* buffer, const char* path) {
    buffer[0] = 0;
    if (path && std::strlen(path) < sizeof abandonPaths[0]) std::strcpy(buffer, path);
}

void OnStopSignal(int signal) {
    if (requested != 0) {
        // Asked twice: the user does not want to wait for the clean-up, but
        // nothing half-made of ours stays behind.
        if (abandonChild > 0) kill(abandonChild, SIGKILL);
        for (const char* path : abandonPaths) {
            if (path[0] != 0) unlink(path);
        }
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    requested = signal;
}

}  // namespace

void CatchStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    // A closed terminal or a dropped SSH session: the same stop.
    std::signal(SIGHUP, OnStopSignal);
}

void SetAbandonCleanup(int child, const char* partialFile, const char* logFile) {
    sigset_t stops, saved;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    sigprocmask(SIG_BLOCK, &stops, &saved);
    abandonChild = child;
    SetPath(abandonPaths[0], partialFile);
    SetPath(abandonPaths[1], logFile);
    sigprocmask(SIG_SETMASK, &saved, nullptr);
}

int StopSignal() { return requested; }

const char* StopSignalName() { return requested == SIGTERM ? "SIGTERM" : requested == SIGHUP ? "SIGHUP" : "SIGINT"; }

void EndByStopSignal() {
    int signal = requested;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}
