// The synthesizer's sounds one at a time, and the limiter on the whole mix.
#include "base/BeatTime.h"
#include "tools/music/Limiter.h"
#include "tools/music/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int64_t Beat = static_cast<int64_t>(SamplesPerBeat);

StereoBuffer Silence(int64_t frames) {
    return {std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
}

// Every instrument, played one note alone, fades to zero: its last sound is a
// tiny fraction of its peak, never a step down to silence.
TEST(Synth, EveryNoteEndsAtZero) {
    const Instrument instruments[] = {Instrument::Kick, Instrument::Snare, Instrument::Hat,  Instrument::OpenHat,
                                      Instrument::Crash, Instrument::Tom,  Instrument::Bass, Instrument::Pad,
                                      Instrument::Pulse, Instrument::Lead, Instrument::Bell};
    // Gates shorter than the slow attacks too: the release must start from
    // wherever the attack got to.
    for (const int64_t gate : {int64_t{600}, Beat / 4, 2 * Beat})
        for (const Instrument instrument : instruments)
            for (const float velocity : {0.3f, 1.0f}) {
                const int64_t frames = 4 * SampleRate;
                StereoBuffer out = Silence(frames);
                PlayNote(out, NoteEvent{instrument, 100, gate, 57, velocity, 1.0f}, 3);
                float peak = 0;
                int64_t last = -1;
                for (int64_t i = 0; i < frames; ++i) {
                    const float v = std::max(std::fabs(out.left[i]), std::fabs(out.right[i]));
                    peak = std::max(peak, v);
                    if (v != 0) last = i;
                }
                SCOPED_TRACE(testing::Message() << "instrument " << static_cast<int>(instrument) << ", gate " << gate
                                                << ", velocity " << velocity);
                ASSERT_GT(peak, 0.001f);
                ASSERT_LT(last, frames - 1) << "still sounding after four seconds";
                // The last 1 ms before silence is at least 60 dB under the peak.
                for (int64_t i = std::max<int64_t>(last - 44, 0); i <= last; ++i)
                    ASSERT_LT(std::max(std::fabs(out.left[i]), std::fabs(out.right[i])), 0.001f * peak)
                        << (last - i) << " frames before the end";
            }
}

// Loud moments anywhere in the buffer, even right at its ends, come out under
// the ceiling; music a second away from them is left as it was.
TEST(Limiter, KeepsEveryPeakUnderTheCeilingAndLeavesTheRestAlone) {
    const int64_t frames = 3 * SampleRate;
    const struct {
        int64_t at, length;  // frames of a tone at 1.0 over a quiet one at 0.2
    } cases[] = {{0, 50}, {SampleRate, 1}, {SampleRate, SampleRate / 2}, {frames - 30, 30}};
    for (const auto& c : cases) {
        StereoBuffer mix = Silence(frames);
        for (int64_t i = 0; i < frames; ++i) {
            const float loud = i >= c.at && i < c.at + c.length ? 1.0f : 0.2f;
            mix.left[i] = loud * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
            mix.right[i] = -mix.left[i];
        }
        const StereoBuffer before = mix;
        Limit(mix, 0.5f);
        SCOPED_TRACE(testing::Message() << "loud from " << c.at << " for " << c.length);
        EXPECT_LE(Peak(mix), 0.5f);
        for (int64_t i = 0; i < frames; ++i) {
            const bool faraway = i < c.at - SampleRate / 100 || i > c.at + c.length + SampleRate;
            if (faraway) {
                ASSERT_EQ(mix.left[i], before.left[i]) << "frame " << i;
            }
        }
    }
}

}  // namespace
