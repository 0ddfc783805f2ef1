#pragma once
// What the studio's overlay says, line by line.
#include <string>
#include <vector>

#include "tools/project/ProjectModel.h"
#include "tools/studio/PassTimes.h"
#include "tools/studio/ShowSections.h"
#include "tools/studio/Transport.h"

struct TextLine {
    std::string text;
    float red = 0.9f, green = 0.9f, blue = 0.9f;
};

// Beat, bar and section; playing or paused, scale, frame time, loop, sound.
std::vector<TextLine> StatusLines(const Transport& transport, const std::vector<ShowSection>& sections, double scale,
                                  double frameMilliseconds, bool audible);
// What each switch of the running graph passes on (the card, the cue dot),
// by the node names of `source`.
std::vector<TextLine> SwitchLines(const project::Project& source);
// The time of every node that draws, and their total.
std::vector<TextLine> PassLines(const PassTimes& times, const project::Project& source);
// The keys, as --help lists them.
std::vector<TextLine> KeyLines();

// Draws the overlay's panels over the picture: the status and the pass
// table at the top left, the keys at the top right, faults in red at the
// bottom of the picture (`pictureBottom` pixels from the window's top).
void DrawOverlay(const std::vector<TextLine>& status, const std::vector<TextLine>& passes,
                 const std::vector<TextLine>& keys, const std::vector<TextLine>& faults, float pictureBottom);
