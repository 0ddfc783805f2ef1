/*
 * Runs the show until the clock reaches the Project's length or a Quit message arrives, and
 * renders a frame only on turns when no message is waiting.
 */
#include "app/FrameLoop.h"

#include "audio/AudioClock.h"
#include "base/BeatTime.h"
#include "graph/Evaluator.h"
#include "graph/ProjectLoader.h"
#include "platform/Platform.h"

// The test is strict, so a clock that lands exactly on the length ends the show.
bool ShowContinuesAt(uint32_t samples, float projectLength) { return projectLength > BeatTimeFromClock(samples); }

void RunFrameLoop() {
    for (;;) {
        if (!ShowContinuesAt(ReadAudioClock(), ProjectLength)) return;
        const platform::PumpResult result = platform::PumpOneMessage();
        if (result == platform::PumpResult::Quit) return;
        if (result == platform::PumpResult::NoMessage) {
            EvaluateFrame();
            platform::SwapWindowBuffers();
        }
    }
}
