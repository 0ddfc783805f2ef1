/*
 * Cuts the interleaved music into slices of FramesPerBeat / slicesPerBeat frames, takes each
 * slice's root mean square over all its samples and channels relative to 32768, and scales the
 * whole list so the loudest slice reads 1.
 */
#include "tools/studio/MusicLevels.h"

#include <algorithm>
#include <cmath>

#include "base/BeatTime.h"

namespace {

// The music clock's frames to the beat.
constexpr int FramesPerBeat = static_cast<int>(SamplesPerBeat);

}  // namespace

std::vector<float> MusicLevels(const MusicBuffer& music, int slicesPerBeat) {
    std::vector<float> levels;
    // Empty when there is no music or the slice count is not positive.
    if (!music.samples || music.totalFrames <= 0 || music.channelCount <= 0 || slicesPerBeat <= 0) return levels;
    const int frames = FramesPerBeat / slicesPerBeat;
    float loudest = 0.0f;
    for (int32_t from = 0; from < music.totalFrames; from += frames) {
        // The last slice may be shorter and is averaged over its own length.
        const int32_t to = std::min(from + frames, music.totalFrames);
        double sum = 0.0;
        for (int64_t i = static_cast<int64_t>(from) * music.channelCount; i < static_cast<int64_t>(to) * music.channelCount; ++i)
            sum += static_cast<double>(music.samples[i]) * music.samples[i];
        const float level = static_cast<float>(std::sqrt(sum / ((to - from) * music.channelCount)) / 32768.0);
        levels.push_back(level);
        loudest = std::max(loudest, level);
    }
    // Silent music stays all zeros rather than dividing by zero.
    if (loudest > 0.0f)
        for (float& level : levels) level /= loudest;
    return levels;
}
