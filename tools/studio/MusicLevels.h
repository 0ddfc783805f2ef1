#pragma once
// The music's level envelope for the timeline: the loudness (RMS of both
// channels) over each slice of a beat, scaled so the loudest slice is 1.
#include <vector>

#include "audio/MusicBuffer.h"

std::vector<float> MusicLevels(const MusicBuffer& music, int slicesPerBeat);
