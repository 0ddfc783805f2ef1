#pragma once
// Where the studio is in the show and where it goes next: positions are music
// clock samples (25200 to the beat), so the picture and the music agree.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/BeatTime.h"

constexpr int64_t BeatsPerBar = 4;
constexpr int64_t SamplesPerSecond = SampleRate;
// One step of the frame key: a frame at 60 frames per second.
constexpr int64_t SamplesPerStep = SamplesPerSecond / 60;

enum class SeekUnit { Beat, Bar, Section };

struct Loop {
    int64_t in = -1;   // -1: not set
    int64_t out = -1;  // -1: not set
    // A loop plays only once both ends are set and in lies before out.
    bool active() const { return in >= 0 && out > in; }
};

class Transport {
public:
    // `end` is the show's length in samples; `sections` the section starts in
    // beats, ascending.
    Transport(int64_t end, std::vector<double> sections);

    int64_t position() const { return position_; }
    bool playing() const { return playing_; }
    const Loop& loop() const { return loop_; }
    int64_t end() const { return end_; }
    // A reloaded show may be longer or shorter; the position stays inside it.
    void SetEnd(int64_t end);
    // A reloaded show may mark other sections (beats, ascending).
    void SetSections(std::vector<double> sections) { sections_ = std::move(sections); }

    // Moves to the next (direction +1) or previous (-1) beat, bar or section
    // boundary: strictly past the position, clamped to the show.
    void Seek(SeekUnit unit, int direction);
    // Moves to a position, clamped to the show.
    void SeekTo(int64_t position);
    // Pauses, then moves one frame forward or back.
    void Step(int direction);
    // Play from a paused position; at the end of the show play starts over
    // from the loop's start, or from the beginning.
    void TogglePlay();
    void SetPlaying(bool playing);

    void SetLoopIn() { loop_.in = position_; }
    void SetLoopOut() { loop_.out = position_; }
    void SetLoop(int64_t in, int64_t out) { loop_ = {in, out}; }
    void ClearLoop() { loop_ = {}; }

    // What the music clock says while playing: `heard` samples past the
    // position playing last started from. Returns true when the position
    // jumped (a loop went round), so the music must start again from there.
    // Reaching the end without a loop pauses there.
    bool Follow(int64_t heard);
    // The position playing last (re)started from.
    int64_t anchor() const { return anchor_; }

private:
    int64_t Clamp(int64_t position) const;

    int64_t end_;
    std::vector<double> sections_;
    int64_t position_ = 0;
    int64_t anchor_ = 0;
    bool playing_ = false;
    Loop loop_;
};
