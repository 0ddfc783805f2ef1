/*
 * Builds and reports the note for music that ends before the show, using the same beat test as the
 * frame loop to compare the decoded frame count with the Project's length.
 */
#include "app/MusicCoverage.h"

#include "app/FrameLoop.h"
#include "audio/Music.h"
#include "audio/MusicBuffer.h"
#include "base/BeatTime.h"
#include "graph/ProjectLoader.h"
#include "platform/Platform.h"

#include <cstdio>

namespace {

constexpr double kFramesPerSecond = 44100.0;

}  // namespace

std::string MusicCoverageNote(int32_t musicFrames, float projectLength) {
    // A negative count means decoding failed, and it gets no note.
    if (musicFrames < 0 || !ShowContinuesAt(static_cast<uint32_t>(musicFrames), projectLength)) return {};
    // For example, 100 beats * 25200 / 44100 gives 57.1 s.
    const double showSeconds = static_cast<double>(projectLength) * SamplesPerBeat / kFramesPerSecond;
    char note[120];
    std::snprintf(note, sizeof note, "covers %.1f s of the %.1f s show; the rest plays silently",
                  musicFrames / kFramesPerSecond, showSeconds);
    return note;
}

void ReportShortMusic() {
    const std::string note = MusicCoverageNote(musicBuffer.totalFrames, ProjectLength);
    if (!note.empty()) platform::ReportDataFileProblem(kMusicFile, note);
}
