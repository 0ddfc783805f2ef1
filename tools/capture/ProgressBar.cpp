/*
 * Builds a one-line progress report and writes it to standard error. Update redraws the line in
 * place on a terminal and otherwise logs a line at most every LogInterval seconds. Finish prints
 * the full bar and ends the line, and EndLine ends a line drawn in place.
 */
#include "tools/capture/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int BarWidth = 30;
constexpr double LogInterval = 10.0;

double SecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

// Rounds to whole seconds and treats negatives as 0: 65 s gives "1:05" and 3725 s gives "1:02:05".
std::string FormatDuration(double seconds) {
    long total = std::lround(std::max(seconds, 0.0));
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

ProgressBar::ProgressBar(int64_t warmupFrames, int64_t writtenFrames, bool enabled)
    : warmup_(warmupFrames),
      total_(warmupFrames + writtenFrames),
      enabled_(enabled),
      terminal_(isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      lastPrint_(start_) {}

std::string ProgressBar::Line(int64_t done) const {
    double elapsed = SecondsBetween(start_, std::chrono::steady_clock::now());
    // Integer share of BarWidth: 50 of 200 frames gives 7 marks, and an empty run shows a full
    // bar.
    int filled = total_ > 0 ? static_cast<int>(BarWidth * done / total_) : BarWidth;
    std::string bar = "[" + std::string(filled, '#') + std::string(BarWidth - filled, '.') + "]";
    char text[160];
    // After warm-up the frame count starts again from 0, out of the written frames only.
    if (done < warmup_) {
        std::snprintf(text, sizeof text, " warm-up %lld/%lld", static_cast<long long>(done),
                      static_cast<long long>(warmup_));
    } else {
        std::snprintf(text, sizeof text, " frame %lld/%lld", static_cast<long long>(done - warmup_),
                      static_cast<long long>(total_ - warmup_));
    }
    std::string result = bar + text;
    if (done > 0) {
        // Time left is the average time per frame so far times the frames still to come: 20 s for
        // 10 frames with 40 left gives "1:20".
        double perFrame = elapsed / static_cast<double>(done);
        std::snprintf(text, sizeof text, "  %.2f s/frame  %s left", perFrame,
                      FormatDuration(perFrame * static_cast<double>(total_ - done)).c_str());
        result += text;
    }
    return result;
}

void ProgressBar::Update(int64_t done) {
    if (!enabled_) return;
    auto now = std::chrono::steady_clock::now();
    if (terminal_) {
        // The escape sequence clears what is left of a longer earlier line.
        std::fprintf(stderr, "\r%s\033[K", Line(done).c_str());
    } else if (done == 0 || SecondsBetween(lastPrint_, now) >= LogInterval) {
        std::fprintf(stderr, "%s\n", Line(done).c_str());
        lastPrint_ = now;
    } else {
        return;
    }
    std::fflush(stderr);
}

void ProgressBar::Finish() {
    if (!enabled_) return;
    std::fprintf(stderr, terminal_ ? "\r%s\033[K\n" : "%s\n", Line(total_).c_str());
    std::fflush(stderr);
}

void ProgressBar::EndLine() {
    if (enabled_ && terminal_) std::fputc('\n', stderr);
}
