/*
 * Keeps the play position in music clock samples, always clamped to 0..end, and the anchor that
 * playback counts from. Every seek resets the anchor to the new position, so the next Follow
 * measures heard samples from there. Follow sets the position to anchor plus heard, wrapping at
 * the loop's out or pausing at the end.
 */
#include "tools/studio/Transport.h"

#include <algorithm>
#include <cmath>

Transport::Transport(int64_t end, std::vector<double> sections) : end_(end), sections_(std::move(sections)) {}

int64_t Transport::Clamp(int64_t position) const { return std::clamp<int64_t>(position, 0, end_); }

void Transport::SetEnd(int64_t end) {
    end_ = end;
    if (position_ > end_) SeekTo(end_);
}

void Transport::SeekTo(int64_t position) {
    position_ = Clamp(position);
    anchor_ = position_;
}

void Transport::Seek(SeekUnit unit, int direction) {
    if (unit == SeekUnit::Section) {
        const double beat = static_cast<double>(position_) / SamplesPerBeat;
        double target = direction > 0 ? static_cast<double>(end_) / SamplesPerBeat : 0.0;
        if (direction > 0) {
            // First section start strictly after the position; with none, the target stays at the
            // show's end.
            auto next = std::upper_bound(sections_.begin(), sections_.end(), beat);
            if (next != sections_.end()) target = *next;
        } else {
            auto next = std::lower_bound(sections_.begin(), sections_.end(), beat);
            // The last start strictly before the position, so from a section start this goes to
            // the previous section; with none, to 0.
            if (next != sections_.begin()) target = *std::prev(next);
        }
        SeekTo(static_cast<int64_t>(std::llround(target * SamplesPerBeat)));
        return;
    }
    // Whole beats and bars are on the grid, so a move lands on a boundary
    // even from between two.
    const int64_t length = unit == SeekUnit::Beat ? SamplesPerBeat : SamplesPerBeat * BeatsPerBar;
    // With beat length L: from 1.5L back, cell 1 lands on L; from exactly 2L back, cell drops to
    // 1, landing on L.
    int64_t cell = position_ / length;
    if (direction > 0) {
        ++cell;
    } else if (position_ % length == 0) {
        --cell;
    }
    SeekTo(cell * length);
}

void Transport::Step(int direction) {
    playing_ = false;
    SeekTo(position_ + direction * SamplesPerStep);
}

void Transport::SetPlaying(bool playing) {
    playing_ = playing;
    anchor_ = position_;
}

void Transport::TogglePlay() {
    if (!playing_ && position_ >= end_) SeekTo(loop_.active() ? loop_.in : 0);
    SetPlaying(!playing_);
}

bool Transport::Follow(int64_t heard) {
    if (!playing_) return false;
    const int64_t previous = position_;
    const int64_t now = anchor_ + heard;
    if (loop_.active() && previous < loop_.out && now >= loop_.out) {
        // The overshoot wraps: in 100, out 200, heard reaching 250 lands on 150.
        SeekTo(loop_.in + (now - loop_.out) % (loop_.out - loop_.in));
        return true;
    }
    if (now >= end_) {
        position_ = end_;
        SetPlaying(false);
        return true;
    }
    position_ = now;
    return false;
}
