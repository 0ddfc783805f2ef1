#pragma once
#include <cstdint>
#include <string>

// Music that ends before the show leaves the rest of the show silent (a file
// cut short in a download still decodes, up to where it was cut).
// What the player says then, after the music file's name, for music of
// `musicFrames` frames and a show of `projectLength` beats; empty when the
// music lasts as long as the show.
std::string MusicCoverageNote(int32_t musicFrames, float projectLength);

// Says so on standard error (Linux) for the music the player decoded.
void ReportShortMusic();
