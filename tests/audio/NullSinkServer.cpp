#include "tests/audio/NullSinkServer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

// Ended, waiting for whoever adopted it to collect it.
bool Zombie(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'Z';
}

// The sink renders no more than 50 ms ahead: the block it began before the
// listener came is over.
bool SinkSettled() {
    FILE* list = popen("pactl list sinks 2>/dev/null", "r");
    if (!list) return false;
    char line[256];
    long latency = -1;
    while (std::fgets(line, sizeof line, list))
        if (latency < 0 && std::sscanf(line, " Latency: %ld usec, configured", &latency) != 1) latency = -1;
    pclose(list);
    return latency >= 0 && latency < 50000;
}

}  // namespace

NullSinkServer::NullSinkServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvane-sink.XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder = pattern;
    // The script starts the server in the background and prints its process
    // id once it answers; the server then outlives the shell.
    const std::string command = "bash -c 'source \"$0\" && start_null_sink \"$1\" && echo \"$null_sink_pid\"' "
                                "'" ZELVANE_SOURCE_DIR "/tests/support/null_sink.sh' '" +
                                folder.string() + "' 2>/dev/null";
    FILE* shell = popen(command.c_str(), "r");
    if (!shell) return;
    long started = 0;
    if (std::fscanf(shell, "%ld", &started) != 1) started = 0;
    pclose(shell);
    pid = static_cast<pid_t>(started);
    if (pid <= 0) return;
    setenv("PULSE_SERVER", ("unix:" + (folder / "native").string()).c_str(), 1);
    // Alone, the null sink renders in blocks of up to 2 s when it has no
    // stream that asks for less, so a stream that starts meanwhile is heard
    // only at the end of the block. A listener that asks for 5 ms fragments
    // keeps it rendering a few ms ahead, as a sound card plays.
    const char* const listen[] = {"parec", "--latency-msec=5", "--device=show.monitor", "--raw", nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&listener, "parec", &files, nullptr, const_cast<char* const*>(listen), environ) != 0) listener = 0;
    posix_spawn_file_actions_destroy(&files);
    // The block begun before the listener came lasts up to 2 s.
    for (int i = 0; i < 150 && listener > 0 && !SinkSettled(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

NullSinkServer::~NullSinkServer() {
    if (listener > 0) {
        kill(listener, SIGKILL);
        waitpid(listener, nullptr, 0);
    }
    if (pid > 0) {
        // Also one a test stopped; only the server this object started.
        kill(pid, SIGCONT);
        kill(pid, SIGKILL);
        for (int i = 0; i < 500 && kill(pid, 0) == 0 && !Zombie(pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        unsetenv("PULSE_SERVER");
    }
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

std::string NullSinkServer::Problem() const {
    return "no PulseAudio null sink could be started (is pulseaudio installed? see " +
           (folder / "pulseaudio.log").string() + ")";
}
