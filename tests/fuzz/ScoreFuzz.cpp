// Feeds arbitrary text to the score parser. What it accepts must stay within
// the limits the renderer allocates for, and short scores are arranged too.
#include "tools/music/Arrangement.h"
#include "tools/music/Score.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Score score;
    std::string error;
    if (!ParseScore(std::string(reinterpret_cast<const char*>(data), size), score, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!(score.tempo >= MinTempo && score.tempo <= MaxTempo)) std::abort();
    const double frames = std::ceil(score.lengthBeats * static_cast<double>(FramesPerBeat(score)));
    if (!(frames > 0 && frames <= (MaxSeconds + 1) * SampleRate)) std::abort();
    if (score.lengthBeats <= 64) Arrange(score);
    return 0;
}
