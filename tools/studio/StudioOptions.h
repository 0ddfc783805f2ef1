#pragma once
// What one run of the studio is asked to do, read from its command line.
#include <string>
#include <vector>

struct StudioOptions {
    bool help = false;
    bool version = false;
    double beat = 0.0;
    bool paused = false;
    double scale = 0.25;
    double loopIn = -1.0;  // beats; negative: no loop
    double loopOut = -1.0;
    int width = 960;
    int height = 720;
    // Named relative to where the studio was started.
    std::string show = "show/show.project";
    std::string shaders = "shaders";
    // The folder the player would run in: the one holding data/.
    std::string root = ".";
};

// Parses the arguments after the program name. False with one line in
// `error` naming the argument at fault.
bool ParseStudioOptions(const std::vector<std::string>& arguments, StudioOptions& options, std::string& error);

// The usage text printed by --help, keys included.
const char* StudioUsage();
// The keys alone, as the on-screen help shows them.
const char* StudioKeys();
