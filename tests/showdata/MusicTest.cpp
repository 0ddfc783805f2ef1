// The music as the player will decode it, and the score's timing against the
// show's beat clock.
#include "base/BeatTime.h"
#include "tests/showdata/SoundMeasures.h"
#include "tests/support/ToolRun.h"
#include "tools/music/Arrangement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

namespace {

constexpr int64_t Beat = static_cast<int64_t>(SamplesPerBeat);
constexpr double ShowEndBeat = 143;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string ScorePath = std::string(ZELVANE_SHOW_DIR) + "/music.score";

// Renders the show's score with the tool, as the build does; the file's bytes.
std::string RenderShowMusic(const std::string& out) {
    const ToolRun run = RunCommand(std::string(ZELVANE_MUSIC_TOOL) + " " + ScorePath + " " + out);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::string bytes = ReadFile(out);
    std::remove(out.c_str());
    return bytes;
}

TEST(Music, TheFileIsLongStereo44100UnderMinusOneDbAndTheSameEveryTime) {
    const std::string bytes = RenderShowMusic("first.ogg");
    EXPECT_EQ(bytes, RenderShowMusic("second.ogg"));

    const DecodedMusic music = DecodeMusic(bytes);
    ASSERT_GT(music.Frames(), 0);
    EXPECT_EQ(music.channels, 2);
    EXPECT_EQ(music.rate, SampleRate);
    EXPECT_GE(music.Frames(), static_cast<int64_t>(ShowEndBeat * Beat)) << "the show must end by the clock";
    EXPECT_LE(PeakDb(music), -1.0);
    EXPECT_GT(PeakDb(music), -6.0) << "mixed far too quiet";
}

// What a listener hears: the sections' levels, the top octaves in the themes
// and the end, measured on the file as the player decodes it.
TEST(Music, ItBuildsIsNotFizzyAndHasDiedAwayWhenTheShowStops) {
    const DecodedMusic music = DecodeMusic(RenderShowMusic("sound.ogg"));
    ASSERT_GT(music.Frames(), static_cast<int64_t>(ShowEndBeat * Beat));
    const auto level = [&](double from, double to) {
        return RmsDb(music, static_cast<int64_t>(from * Beat), static_cast<int64_t>(to * Beat));
    };

    // Intro, build and theme each louder than the one before; the break and
    // the outro fall back.
    EXPECT_LT(level(0, 16), level(16, 32) - 3);
    EXPECT_LT(level(16, 32), level(32, 64));
    EXPECT_LT(level(64, 80), level(32, 64) - 3);
    EXPECT_LT(level(64, 80), level(80, 128) - 3);
    EXPECT_LT(level(128, 136), level(80, 128) - 3);

    // Like a real mix the spectrum falls off at the top: the 8-16 kHz octave
    // under the 4-8 kHz one wherever the drums play.
    for (const auto& [from, to] : {std::pair{32.0, 64.0}, std::pair{80.0, 128.0}}) {
        const auto a = static_cast<int64_t>(from * Beat), b = static_cast<int64_t>(to * Beat);
        EXPECT_LT(BandDb(music, a, b, 8000, 16000), BandDb(music, a, b, 4000, 8000) - 3)
            << "beats " << from << " to " << to;
    }

    // The player stops the sound at the last beat: by then the last chord is
    // 40 dB under the loudest bar, so the stop is not heard.
    double loudest = -1000;
    for (double bar = 0; bar + 4 <= ShowEndBeat; bar += 4) loudest = std::max(loudest, level(bar, bar + 4));
    EXPECT_LT(level(ShowEndBeat - 0.25, ShowEndBeat), loudest - 40);
}

class ShowScore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ParseScore(ReadFile(ScorePath), score_, error)) << error;
        events_ = Arrange(score_);
    }
    std::vector<NoteEvent> Notes(Instrument instrument, double fromBeat, double toBeat) const {
        std::vector<NoteEvent> notes;
        for (const NoteEvent& e : events_)
            if (e.instrument == instrument && e.start >= fromBeat * Beat && e.start < toBeat * Beat)
                notes.push_back(e);
        return notes;
    }
    // The drums of one bar as (instrument, frame in the bar, velocity).
    std::set<std::tuple<int, int64_t, float>> DrumBar(int bar) const {
        std::set<std::tuple<int, int64_t, float>> hits;
        for (Instrument drum : {Instrument::Kick, Instrument::Snare, Instrument::Hat, Instrument::OpenHat,
                                Instrument::Tom, Instrument::Crash})
            for (const NoteEvent& e : Notes(drum, bar * 4, bar * 4 + 4))
                hits.emplace(static_cast<int>(drum), e.start - bar * 4 * Beat, e.velocity);
        return hits;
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
    // The snare's first hits are the roll that leads into theme A.
    for (const Entry& entry : {Entry{Instrument::Kick, 16}, Entry{Instrument::Bass, 16}, Entry{Instrument::Hat, 24.5},
                               Entry{Instrument::Snare, 28}, Entry{Instrument::Lead, 32}, Entry{Instrument::Pad, 0}}) {
        const std::vector<NoteEvent> notes = Notes(entry.instrument, 0, 1000);
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.front().start, static_cast<int64_t>(entry.firstBeat * Beat));
    }
    EXPECT_TRUE(Notes(Instrument::Hat, 16, 24).empty());
    // Drums rest through the intro, the break and the outro.
    for (Instrument drum : {Instrument::Kick, Instrument::Snare, Instrument::Hat, Instrument::OpenHat,
                            Instrument::Tom, Instrument::Crash}) {
        EXPECT_TRUE(Notes(drum, 0, 16).empty());
        EXPECT_TRUE(Notes(drum, 64, 80).empty());
        EXPECT_TRUE(Notes(drum, 128, 1000).empty());
    }
    for (const NoteEvent& e : events_) ASSERT_EQ(e.start % (Beat / 4), 0) << "off the sixteenth grid";
}

TEST_F(ShowScore, DrumsChangeWithTheSectionsAndFillEveryEighthBar) {
    // The last bar of every eight with drums differs from the bar before it.
    for (int bar : {7, 15, 23, 31}) EXPECT_NE(DrumBar(bar), DrumBar(bar - 1)) << "bar " << bar;
    // The build, theme A and theme B each have a groove of their own.
    EXPECT_NE(DrumBar(5), DrumBar(9));
    EXPECT_NE(DrumBar(9), DrumBar(25));
    // Accents: the hats of a theme bar do not all hit at one velocity.
    std::set<float> velocities;
    for (const NoteEvent& e : Notes(Instrument::Hat, 36, 40)) velocities.insert(e.velocity);
    EXPECT_GT(velocities.size(), 1u);
}

TEST_F(ShowScore, ThemeBIsNotThemeAMovedAndTheLastChordIsDMinor) {
    // Theme B's eight-bar phrase against theme A's, bar for bar over the same
    // chords: not the same tune at any octave.
    const auto tune = [&](double from, int shift) {
        std::set<std::pair<int64_t, int>> notes;
        for (const NoteEvent& e : Notes(Instrument::Lead, from, from + 32))
            notes.emplace(e.start - static_cast<int64_t>(from * Beat), e.note + shift);
        return notes;
    };
    ASSERT_FALSE(tune(96, 0).empty());
    for (int shift : {-24, -12, 0, 12, 24}) EXPECT_NE(tune(96, 0), tune(32, shift)) << "shifted " << shift;
    EXPECT_FALSE(Notes(Instrument::Bell, 96, 128).empty()) << "theme B has its counter line";

    std::vector<int> lastChord;
    for (const NoteEvent& e : Notes(Instrument::Pad, 136, 1000)) lastChord.push_back(e.note % 12);
    std::sort(lastChord.begin(), lastChord.end());
    EXPECT_EQ(lastChord, (std::vector<int>{2, 5, 9}));  // D minor
}

TEST(ScoreParser, ReadsEveryKindOfLineAndFaultsNameTheirLine) {
    const std::string good = "tempo 105\nlength 8\nchords Dm Bbmaj7 A7\nlastchord Dm 4 6\n"
                             "pattern kick.a x...4... ........\npattern kick.a 9...............\n"
                             "melody lead.a 8 D5 - . C#5 | Bb4 - - -\nmelody bass 16 D2 . . . . . . . D3 - - - . . . .\n"
                             "section a 0 8 pad kick.a lead.a\nfill 3 bass\n";
    Score score;
    std::string error;
    ASSERT_TRUE(ParseScore(good, score, error)) << error;
    EXPECT_EQ(score.chords[1].root % 12, 10);
    EXPECT_FALSE(score.chords[1].minor);
    EXPECT_EQ(score.chords[1].seventh, 11);
    EXPECT_EQ(score.chords[2].seventh, 10);
    EXPECT_EQ(score.lastChordRelease, 6);
    ASSERT_EQ(score.patterns.at("kick.a").steps.size(), 32u);  // the second line adds a bar
    EXPECT_EQ(score.patterns.at("kick.a").steps[4], 4);
    EXPECT_EQ(score.patterns.at("kick.a").steps[16], 9);
    EXPECT_EQ(score.melodies.at("lead.a").notes,
              (std::vector<int>{74, MelodyHold, MelodyRest, 73, 70, MelodyHold, MelodyHold, MelodyHold}));
    EXPECT_EQ(score.melodies.at("bass").notesPerBar, 16);
    EXPECT_TRUE(score.sections[0].pad);
    EXPECT_EQ(score.sections[0].parts, (std::vector<std::string>{"kick.a", "lead.a"}));
    EXPECT_EQ(score.fills[0].from, 3);

    const struct {
        const char* extra;
        const char* error;
    } cases[] = {
        {"tempo -3", "line 11: tempo needs a positive number"},
        {"chords Dm Hm", "line 11: unknown chord Hm"},
        {"chords Dm9", "line 11: unknown chord Dm9"},
        {"pattern kick x...", "line 11: pattern kick is not whole bars of 16 steps"},
        {"pattern kick x..y............", "line 11: pattern step y is not ., 1-9 or x"},
        {"pattern cowbell x...............",
         "line 11: pattern needs a name starting with kick, snare, hat, openhat, crash or pulse"},
        {"melody lead.a 8 D5 Q9", "line 11: unknown note Q9"},
        {"melody lead.a 8 D5 - -", "line 11: melody lead.a is not whole bars of 8 notes"},
        {"melody lead.a 16 D5 - - - - - - - - - - - - - - -", "line 11: melody lead.a changes its notes per bar"},
        {"melody lead.b 3 D5 - -", "line 11: melody lead.b needs its notes per bar: 1, 2, 4, 8 or 16"},
        {"melody kick D5", "line 11: melody needs a name starting with tom, bass, lead or bell"},
        {"section b 10 9 pad", "line 11: section needs a name, a first beat and a later end beat"},
        {"section b 4 12 pad", "line 11: section b overlaps the one before"},
        {"section b 8 12 pad drums", "line 11: unknown part drums"},
        {"fill 4 pad", "line 11: unknown part pad"},
        {"fill 4", "line 11: fill needs parts to play"},
        {"lastchord Dm 4", "line 11: lastchord needs a chord, the first beat of a bar and a later release beat"},
        {"lastchord Dm 5 6", "line 11: lastchord needs a chord, the first beat of a bar and a later release beat"},
        {"tempo 105 fast", "line 11: unexpected fast"},
        {"loop 4", "line 11: unknown keyword loop"},
        {"tempo 0.001", "line 11: tempo must lie between 20 and 1000 beats a minute"},
        {"tempo 1e-300", "line 11: tempo must lie between 20 and 1000 beats a minute"},
        {"tempo 1001", "line 11: tempo must lie between 20 and 1000 beats a minute"},
        {"length 100000", "the score lasts 952 minutes, more than the 20 a score may"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseScore(good + c.extra + "\n", score, error)) << c.extra;
        EXPECT_EQ(error, c.error);
    }
    EXPECT_FALSE(ParseScore("# nothing but a comment\n", score, error));
    EXPECT_EQ(error, "the score has no tempo");
}

}  // namespace
