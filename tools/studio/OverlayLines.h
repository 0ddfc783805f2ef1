#pragma once
// What the studio's overlay says, line by line.
#include <vector>

#include "tools/project/ProjectModel.h"
#include "tools/studio/PassTimes.h"
#include "tools/studio/TextOverlay.h"
#include "tools/studio/Transport.h"

// Beat, bar and section; playing or paused, scale, frame time, loop, sound.
std::vector<TextLine> StatusLines(const Transport& transport, double scale, double frameMilliseconds, bool audible);
// What each switch of the running graph passes on (the card, the cue dot),
// by the node names of `source`.
std::vector<TextLine> SwitchLines(const project::Project& source);
// The time of every node that draws, and their total.
std::vector<TextLine> PassLines(const PassTimes& times, const project::Project& source);
// The keys, as --help lists them.
std::vector<TextLine> KeyLines();
