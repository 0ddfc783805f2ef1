/*
 * Checks the note shown when decoded music is shorter than the show: frame count and show length
 * in beats give the seconds covered, while music at least as long as the show, or not decoded
 * (negative frames), gives no note.
 */
#include "app/MusicCoverage.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(MusicCoverage, MusicEndingBeforeTheShowSaysHowMuchItCovers) {
    struct Case {
        int32_t frames;
        float length;
        const char* note;
    };
    const char* none = "";
    // 793800 frames at 44100 a second are 18.0 s; 3603599 frames round to 81.7 s yet still get a
    // note, being one frame short of the show.
    for (const Case& c : {
             // 143 beats at 105 a minute: 3603600 frames, 81.7 s.
             Case{793800, 143.0f, "covers 18.0 s of the 81.7 s show; the rest plays silently"},
             Case{0, 143.0f, "covers 0.0 s of the 81.7 s show; the rest plays silently"},
             Case{3603599, 143.0f, "covers 81.7 s of the 81.7 s show; the rest plays silently"},
             Case{3603600, 143.0f, none},
             Case{3731760, 143.0f, none},  // the show's own music, 84.6 s
             Case{100000, 8.0f, "covers 2.3 s of the 4.6 s show; the rest plays silently"},
             Case{-1, 143.0f, none},  // not decoded: said otherwise
         }) {
        EXPECT_EQ(MusicCoverageNote(c.frames, c.length), c.note) << c.frames << " frames, " << c.length << " beats";
    }
}
