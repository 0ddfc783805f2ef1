#include "tools/capture/VideoEncoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tools/capture/FileReplacement.h"
#include "tools/capture/StopSignals.h"

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

namespace {

std::string LastLine(const std::string& path) {
    std::ifstream file(path);
    std::string line, last;
    while (std::getline(file, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
    return last;
}

// In a forked child whose standard streams are set: closes the pipe's ends
// and becomes the program.
[[noreturn]] void ExecInChild(std::vector<std::string>& args, const int pipeEnds[2]) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// What a program prints on standard output (its errors on standard error
// dropped), empty when it cannot run.
std::string ReadCommandOutput(std::vector<std::string> args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return {};
    }
    if (pid == 0) {
        int nothing = ::open("/dev/null", O_RDWR);
        dup2(pipeEnds[1], STDOUT_FILENO);
        if (nothing >= 0) {
            dup2(nothing, STDIN_FILENO);
            dup2(nothing, STDERR_FILENO);
        }
        ExecInChild(args, pipeEnds);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipeEnds[0]);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return text;
}

std::string FormatNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

}  // namespace

// A video not closed on purpose is unfinished: the run failed elsewhere.
VideoEncoder::~VideoEncoder() { Abandon(); }

bool VideoEncoder::Open(const std::string& ffmpeg, const VideoSettings& settings, std::string& error) {
    settings_ = settings;
    // ffprobe reads the finished video back before it is named.
    ffprobe_ = FindProgram("ffprobe");
    if (ffprobe_.empty()) {
        error = "ffprobe is not installed (it comes with ffmpeg): it checks that the video is whole";
        return false;
    }
    // The video is made under a name of its own beside the target and takes
    // the target's name only once it is whole, so a failed or stopped capture
    // never touches a file that was there before.
    if (!BeginReplacement(settings.path, replacement_, error)) return false;
    ::close(replacement_.descriptor);
    replacement_.descriptor = -1;

    // The encoder's log goes beside the video too, under a name of its own:
    // a fixed name elsewhere could be anyone's, and on a full disk neither
    // log is written, which is why the video is read back before it is named.
    std::string logTemplate = replacement_.target + ".ffmpeg-log-XXXXXX";
    int logFile = mkstemp(logTemplate.data());
    if (logFile < 0) {
        error = "cannot make a log file for the encoder beside " + settings.path + ": " + std::strerror(errno);
        RemoveOwnFiles();
        return false;
    }
    logPath_ = logTemplate;

    std::vector<std::string> args = {ffmpeg, "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                     "-f", "rawvideo", "-pix_fmt", "rgb24",
                                     "-s", std::to_string(settings.width) + "x" + std::to_string(settings.height),
                                     "-framerate", FormatNumber(settings.fps), "-i", "pipe:0"};
    if (!settings.musicPath.empty()) {
        args.insert(args.end(), {"-ss", FormatNumber(settings.musicStartSeconds), "-i", settings.musicPath,
                                 "-map", "0:v:0", "-map", "1:a:0", "-c:a", "aac", "-b:a", "192k", "-shortest"});
    }
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p",
                             "-movflags", "+faststart", "-f", "mp4", replacement_.partial});

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ::close(logFile);
        error = std::string("cannot start the encoder: ") + std::strerror(errno);
        RemoveOwnFiles();
        return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
        ::close(logFile);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        error = std::string("cannot start the encoder: ") + std::strerror(errno);
        RemoveOwnFiles();
        return false;
    }
    if (pid == 0) {
        // A group of its own: Ctrl-C at the terminal reaches only the capture
        // tool, which then ends the stream so the encoder finishes the file.
        setpgid(0, 0);
        int nothing = ::open("/dev/null", O_WRONLY);
        dup2(pipeEnds[0], STDIN_FILENO);
        if (nothing >= 0) dup2(nothing, STDOUT_FILENO);
        dup2(logFile, STDERR_FILENO);
        ExecInChild(args, pipeEnds);
    }
    ::close(logFile);
    ::close(pipeEnds[0]);
    fcntl(pipeEnds[1], F_SETFD, FD_CLOEXEC);
    input_ = pipeEnds[1];
    pid_ = pid;
    SetAbandonCleanup(pid_, replacement_.partial.c_str(), logPath_.c_str());
    return true;
}

bool VideoEncoder::WriteFrame(const std::vector<uint8_t>& rgb, std::string& error) {
    const uint8_t* data = rgb.data();
    size_t left = rgb.size();
    while (left > 0) {
        ssize_t written = write(input_, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // The encoder has gone; its exit status and log say why.
            takingFrames_ = false;
            Close(error);
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    ++frames_;
    return true;
}

bool VideoEncoder::Close(std::string& error) {
    if (pid_ <= 0) return true;
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        std::string how = WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                                            : std::string("was killed");
        error = Failure(how);
    } else if (!takingFrames_) {
        ok = false;
        error = Failure("stopped taking frames");
    } else if (!LastLine(logPath_).empty()) {
        // ffmpeg can end with status 0 after failing to write the file's
        // index (a full disk): at the error log level any line is a fault.
        ok = false;
        error = Failure("reported an error");
    } else if (std::string whole = ReadBack(); !whole.empty()) {
        // On a full disk ffmpeg may write neither the index nor its error
        // line, and still exit 0: only a video that reads whole is named.
        ok = false;
        error = "the encoder (ffmpeg) wrote a video cut short to " + settings_.path + ": " + whole;
    } else if (!FinishReplacement(replacement_, error)) {
        ok = false;
    }
    // A video cut short plays as if it were whole, so none is left behind.
    RemoveOwnFiles();
    return ok;
}

std::string VideoEncoder::ReadBack() {
    const std::string read =
        ReadCommandOutput({ffprobe_, "-v", "error", "-count_packets", "-select_streams", "v:0", "-show_entries",
                           "stream=nb_read_packets", "-of", "default=nw=1:nk=1", replacement_.partial});
    const std::string expected = std::to_string(frames_) + "\n";
    if (read == expected) return {};
    const std::string said = read.substr(0, read.find('\n'));
    return "ffprobe reads " + (said.empty() ? std::string("no frames") : said) + " of " + std::to_string(frames_) +
           " frames";
}

void VideoEncoder::Abandon() {
    takingFrames_ = false;
    std::string ignored;
    Close(ignored);
    RemoveOwnFiles();
}

void VideoEncoder::RemoveOwnFiles() {
    SetAbandonCleanup(-1, nullptr, nullptr);
    if (!logPath_.empty()) unlink(logPath_.c_str());
    AbandonReplacement(replacement_);
    logPath_.clear();
}

std::string VideoEncoder::Failure(const std::string& what) {
    std::string message = "the encoder (ffmpeg) " + what + " writing " + settings_.path;
    std::string last = LastLine(logPath_);
    return last.empty() ? message : message + ": " + last;
}
