#pragma once
// A PulseAudio server of the test's own with one null sink, started by
// tests/support/null_sink.sh in a runtime folder of its own (so it shares
// nothing with other tests' servers) and ended with the object, with a
// listener on its sink. While it lives, this process's PULSE_SERVER points
// at it.
#include <sys/types.h>

#include <filesystem>
#include <string>

class NullSinkServer {
public:
    NullSinkServer();
    ~NullSinkServer();
    NullSinkServer(const NullSinkServer&) = delete;
    NullSinkServer& operator=(const NullSinkServer&) = delete;

    // False when no server could be started (none installed, or it failed;
    // its log is in the folder).
    bool Running() const { return pid > 0; }
    pid_t Pid() const { return pid; }
    const std::filesystem::path& Folder() const { return folder; }
    // What stands in the way when it is not running.
    std::string Problem() const;

private:
    std::filesystem::path folder;
    pid_t pid = 0;
    pid_t listener = 0;  // a recording of the sink's monitor, see the constructor
};
