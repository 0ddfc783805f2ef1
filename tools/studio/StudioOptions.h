#pragma once
// What one run of the studio is asked to do, read from its command line.
#include <string>
#include <vector>

#include "tools/common/CommandLine.h"

struct StudioOptions {
    double beat = 0.0;
    bool paused = false;
    double scale = 0.25;
    double loopIn = -1.0;  // beats; negative: no loop
    double loopOut = -1.0;
    int width = 1280;
    int height = 800;
    // Named relative to where the studio was started.
    std::string show = "show/show.project";
    std::string shaders = "shaders";
    // The folder the player would run in: the one holding data/.
    std::string root = ".";
};

// The studio's options and usage text (keys included), for cli::Parse; also
// the name its messages carry.
extern const cli::Tool StudioCommandLine;

// Turns the options cli::Parse read into what the run does. On failure
// returns false and sets `error` to one line naming the argument at fault.
bool ReadStudioOptions(const cli::Arguments& arguments, StudioOptions& options, std::string& error);

// Both steps on the words after the program name (for tests); --help and
// --version, which the studio answers before this, count as a failure here.
bool ParseStudioOptions(const std::vector<std::string>& words, StudioOptions& options, std::string& error);

// The keys alone, as the on-screen help shows them.
const char* StudioKeys();
