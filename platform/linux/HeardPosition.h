#pragma once
// The frame the listener hears now, from the sound server's latest report on
// the stream. Kept apart from the server's API so that its arithmetic can be
// checked case by case.
#include <cstdint>

namespace platform {

struct StreamReport {
    uint64_t readFrames;    // frames the server had read from the stream
    double sinkFrames;      // frames the sink still held then, not yet heard
    double ageFrames;       // time since the report, in frames at the stream's rate
    bool playing;           // the server said the stream was playing
    uint64_t copiedFrames;  // frames copied to the server when the report came
};

// Counted from the stream's start. While paused (the stream corked, the sink
// having handed back what it took ahead) the server's read index is what was
// heard. Otherwise: read less the sink's part, carried on by the report's
// age; a stream that had run dry stands at what was read once the sink has
// played out, and no report is carried past what had been copied to the
// server when it came (an old "playing" report must not run on through a
// silence into the refill that ended it).
uint64_t HeardFrames(const StreamReport& report, bool paused);

}  // namespace platform
