/*
 * Computes the heard frame from one stream report.
 */
#include "platform/linux/HeardPosition.h"

#include <algorithm>

namespace platform {

uint64_t HeardFrames(const StreamReport& report, bool paused) {
    const double read = static_cast<double>(report.readFrames);
    if (paused) return report.readFrames;
    // Read 48000, sink 4800 and age 960 give 44160 before the caps; a negative result ends as 0.
    double heard = read - report.sinkFrames + report.ageFrames;
    if (!report.playing) heard = std::min(heard, read);
    heard = std::min(heard, static_cast<double>(report.copiedFrames));
    return heard > 0 ? static_cast<uint64_t>(heard) : 0;
}

}  // namespace platform
