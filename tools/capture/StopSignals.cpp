#include "tools/capture/StopSignals.h"

#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t requested = 0;

void OnStopSignal(int signal) {
    if (requested != 0) {
        // Asked twice: the user does not want to wait for the clean-up.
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
}

int StopSignal() { return requested; }

const char* StopSignalName() { return requested == SIGTERM ? "SIGTERM" : "SIGINT"; }

void EndByStopSignal() {
    int signal = requested;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}
