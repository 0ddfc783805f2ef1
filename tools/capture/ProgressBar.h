#pragma once
// A one-line progress report on standard error: a bar, frames done, time per
// frame and time left. On a terminal the line is redrawn in place; otherwise a
// line is written now and then so that logs stay short.
#include <chrono>
#include <cstdint>
#include <string>

class ProgressBar {
public:
    ProgressBar(int64_t warmupFrames, int64_t writtenFrames, bool enabled);
    // `done` counts every rendered frame, warm-up ones included.
    void Update(int64_t done);
    void Finish();
    // Ends the line drawn in place, so that a message can follow on its own.
    void EndLine();

private:
    std::string Line(int64_t done) const;

    int64_t warmup_;
    int64_t total_;
    bool enabled_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastPrint_;
};

// "1:05" style for a duration in seconds.
std::string FormatDuration(double seconds);
