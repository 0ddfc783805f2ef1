// The music as the player will decode it, and the score's timing against the
// show's beat clock.
#include "tests/support/ToolRun.h"
#include "tools/music/Arrangement.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr int64_t Beat = 25200;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string ScorePath = std::string(ZELVANE_SHOW_DIR) + "/music.score";

TEST(Music, TheFileIsLongStereo44100UnderMinusOneDbAndTheSameEveryTime) {
    const ToolRun first = RunCommand(std::string(ZELVANE_MUSIC_TOOL) + " " + ScorePath + " first.ogg");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const ToolRun second = RunCommand(std::string(ZELVANE_MUSIC_TOOL) + " " + ScorePath + " second.ogg");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::string bytes = ReadFile("first.ogg");
    EXPECT_EQ(bytes, ReadFile("second.ogg"));

    int channels = 0, rate = 0;
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &rate, &samples);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100);
    EXPECT_GE(frames, 82 * 44100);
    int peak = 0;
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    std::free(samples);
    EXPECT_LE(peak, static_cast<int>(0.891 * 32768));
    EXPECT_GT(peak, static_cast<int>(0.5 * 32768)) << "mixed far too quiet";
    std::remove("first.ogg");
    std::remove("second.ogg");
}

class ShowScore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ParseScore(ReadFile(ScorePath), score_, error)) << error;
        events_ = Arrange(score_);
    }
    std::vector<int64_t> Starts(Instrument instrument, double fromBeat, double toBeat) const {
        std::vector<int64_t> starts;
        for (const NoteEvent& e : events_)
            if (e.instrument == instrument && e.start >= fromBeat * Beat && e.start < toBeat * Beat)
                starts.push_back(e.start);
        return starts;
    }
    Score score_;
    std::vector<NoteEvent> events_;
};

TEST_F(ShowScore, PartsEnterOnTheStoryboardsBeats) {
    EXPECT_EQ(FramesPerBeat(score_), Beat);
    struct Entry {
        Instrument instrument;
        double firstBeat;
    };
    for (const Entry& entry : {Entry{Instrument::Kick, 16}, Entry{Instrument::Bass, 16}, Entry{Instrument::Hat, 24.5},
                               Entry{Instrument::Snare, 33}, Entry{Instrument::Lead, 32}, Entry{Instrument::Pad, 0}}) {
        const std::vector<int64_t> starts = Starts(entry.instrument, 0, 1000);
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts.front(), static_cast<int64_t>(entry.firstBeat * Beat));
    }
    // Drums rest through the intro, the break and the outro.
    for (Instrument drum : {Instrument::Kick, Instrument::Snare, Instrument::Hat}) {
        EXPECT_TRUE(Starts(drum, 0, 16).empty());
        EXPECT_TRUE(Starts(drum, 64, 80).empty());
        EXPECT_TRUE(Starts(drum, 128, 1000).empty());
    }
    for (const NoteEvent& e : events_) ASSERT_EQ(e.start % (Beat / 4), 0) << "off the sixteenth grid";
}

TEST_F(ShowScore, ThemeBFillsTheLastBarOfEveryEightAndTheLastChordRingsPastTheEnd) {
    EXPECT_EQ(Starts(Instrument::Snare, 88, 92).size(), 2u);
    EXPECT_EQ(Starts(Instrument::Snare, 92, 96).size(), 7u);
    EXPECT_EQ(Starts(Instrument::Snare, 96, 124).size(), 14u);
    EXPECT_EQ(Starts(Instrument::Snare, 124, 128).size(), 7u);
    EXPECT_EQ(Starts(Instrument::Snare, 60, 64).size(), 2u);

    int64_t padEnd = 0;
    std::vector<int> lastChord;
    for (const NoteEvent& e : events_)
        if (e.instrument == Instrument::Pad && e.start >= 136 * Beat) {
            padEnd = std::max(padEnd, e.start + e.gate);
            lastChord.push_back(e.note % 12);
        }
    EXPECT_EQ(padEnd, 143 * Beat);
    std::sort(lastChord.begin(), lastChord.end());
    EXPECT_EQ(lastChord, (std::vector<int>{2, 2, 5, 9}));  // D minor
    EXPECT_GT(score_.lengthBeats * Beat, 82.0 * 44100);
}

TEST(ScoreParser, FaultsNameTheirLine) {
    const std::string good = "tempo 105\nlength 8\nchords Dm\npattern kick x...............\n"
                             "pattern snare ....x...........\npattern hats ..x.............\n"
                             "pattern fill xxxx............\npattern bass x...............\n"
                             "pattern pulse x.x.............\nmelody D5 - . C#5\nsection a 0 8 pad lead+12\n";
    Score score;
    std::string error;
    ASSERT_TRUE(ParseScore(good, score, error)) << error;
    EXPECT_EQ(score.melody, (std::vector<int>{74, MelodyHold, MelodyRest, 73}));
    EXPECT_EQ(score.sections[0].leadShift, 12);

    const struct {
        const char* extra;
        const char* error;
    } cases[] = {
        {"tempo -3", "line 12: tempo needs a positive number"},
        {"chords Dm Hm", "line 12: unknown chord Hm"},
        {"pattern kick x...", "line 12: pattern needs a name and 16 steps of x, o or ."},
        {"melody D5 Q9", "line 12: unknown note Q9"},
        {"section b 10 9 pad", "line 12: section needs a name, a first beat and a later end beat"},
        {"section b 4 12 pad", "line 12: section b overlaps the one before"},
        {"section b 8 12 pad drums", "line 12: unknown part drums"},
        {"lastchord Dm", "line 12: lastchord needs a chord and a beat"},
        {"tempo 105 fast", "line 12: unexpected fast"},
        {"loop 4", "line 12: unknown keyword loop"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseScore(good + c.extra + "\n", score, error)) << c.extra;
        EXPECT_EQ(error, c.error);
    }
    EXPECT_FALSE(ParseScore("# nothing but a comment\n", score, error));
    EXPECT_EQ(error, "the score has no tempo");
}

}  // namespace
