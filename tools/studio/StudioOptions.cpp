/*
 * Reads the studio's command line. StudioCommandLine describes the options and the usage text,
 * which ends with the key table. cli::ReadRun splits the words into options and positionals.
 * ReadStudioOptions then checks each value against the defaults it starts from and stops at the
 * first bad one with a one-line error.
 */
#include "tools/studio/StudioOptions.h"

#include "tools/preview/PreviewScale.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// One table serves both the usage notes and the on-screen help, so the two list the same keys.
constexpr char Keys[] =
    "  Space          play / pause\n"
    "  . and ,        step one frame forward / back (pauses)\n"
    "  Right, Left    next / previous beat\n"
    "  Up, Down       next / previous bar\n"
    "  PgDn, PgUp     next / previous section\n"
    "  Home           back to the start\n"
    "  I, O           loop from / to here\n"
    "  L              clear the loop\n"
    "  D              draft play on / off (motion blur sees 1/60 s back)\n"
    "  1 2 3 4        preview scale 1, 1/2, 1/4, 1/8\n"
    "  Tab            overlay: beat, bar, section, times per pass\n"
    "  H, F1          this help on screen\n"
    "  R              reload the show and the shaders now\n"
    "  C              free camera on / off: drag to look, W A S D Q E to fly,\n"
    "                 Shift faster, the wheel for the field of view\n"
    "  K              key from view: the camera's view as a key at the playhead\n"
    "  [ and ]        move the picked key a quarter beat back / on (Shift: a beat)\n"
    "  N, Insert      a key at the playhead in the picked track\n"
    "  Delete         delete the picked key\n"
    "  Ctrl+Z, Ctrl+Y undo, redo (also Ctrl+Shift+Z)\n"
    "  Escape         quit\n";

// Defined before StudioCommandLine, which points into it: within one file
// they are made in this order.
const std::string Notes = std::string("SHOW is the show's Project source (default: show/show.project).\n"
                                      "\n"
                                      "keys:\n") +
                          Keys;

// The whole text must be a finite number: "2.5" passes, while "2.5x", "inf", "nan" and values
// strtod reports as out of range fail. strtod skips leading spaces, so " 2" passes.
bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace

const cli::Tool StudioCommandLine{
    "zelvane-studio",
    "zelvane-studio [options] [SHOW]",
    "Plays the show in a window with its music, at a preview scale, and reloads\n"
    "the show source and the shaders when they are saved.",
    {
        {"--shaders", "DIR", "the shader folder (default: shaders)"},
        {"--root", "DIR", "the folder holding data/ (default: the current folder)"},
        {"--beat", "B", "start at beat B (default 0)"},
        {"--paused", nullptr, "start paused"},
        {"--scale", "F", "preview scale, above 0 and at most 1 (default 0.25)"},
        {"--loop", "A:B", "loop from beat A to beat B"},
        {"--size", "WxH", "window size (default 1280x800)"},
    },
    0,
    1,
    Notes.c_str(),
};

// Returns the key table alone, as the on-screen help shows it.
const char* StudioKeys() { return Keys; }

bool ReadStudioOptions(const cli::Arguments& arguments, StudioOptions& options, std::string& error) {
    // Starting from the defaults means nothing from an earlier call survives. Options are read in
    // order, so a repeated option keeps its last value.
    options = StudioOptions{};
    for (const auto& [name, value] : arguments.options) {
        if (name == "--paused") {
            options.paused = true;
            continue;
        }
        // Returns false so each check can `return bad(...)`; "--beat -1" gives "--beat '-1':
        // expected a beat, 0 or more".
        auto bad = [&](const char* expected) {
            error = name + " '" + value + "': expected " + expected;
            return false;
        };
        double number = 0.0;
        if (name == "--beat") {
            if (!ParseNumber(value, number) || number < 0.0) return bad("a beat, 0 or more");
            options.beat = number;
        } else if (name == "--scale") {
            // The accepted scales are the ones IsPreviewScale allows.
            if (!ParseNumber(value, number) || !IsPreviewScale(number)) return bad("a scale above 0, at most 1");
            options.scale = number;
        } else if (name == "--loop") {
            // Splits at the first colon: "4:12" loops from 4 to 12. "8:8" fails because B must be
            // after A, and "1:2:3" fails because "2:3" is not a number.
            const size_t colon = value.find(':');
            double in = 0.0, out = 0.0;
            if (colon == std::string::npos || !ParseNumber(value.substr(0, colon), in) ||
                !ParseNumber(value.substr(colon + 1), out) || in < 0.0 || out <= in)
                return bad("A:B, beats with A before B");
            options.loopIn = in;
            options.loopOut = out;
        } else if (name == "--size") {
            // Splits at the first lowercase x: "1920x1080" passes. "1280.5x800" fails as not
            // whole, and "1280X800" fails for want of the x.
            const size_t x = value.find('x');
            double w = 0.0, h = 0.0;
            if (x == std::string::npos || !ParseNumber(value.substr(0, x), w) || !ParseNumber(value.substr(x + 1), h) ||
                w != std::floor(w) || h != std::floor(h) || w < 64 || h < 48 || w > 8192 || h > 8192)
                return bad("WxH, whole pixels from 64x48 to 8192x8192");
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (name == "--shaders") {
            if (value.empty()) return bad("a folder");
            options.shaders = value;
        } else {
            if (value.empty()) return bad("a folder");
            options.root = value;
        }
    }
    if (!arguments.positionals.empty()) {
        // The comma expression sets the error and returns false. With no SHOW given, the default
        // path stays.
        if (arguments.positionals[0].empty()) return error = "SHOW '': expected a path", false;
        options.show = arguments.positionals[0];
    }
    return true;
}

bool ParseStudioOptions(const std::vector<std::string>& words, StudioOptions& options, std::string& error) {
    cli::Arguments arguments;
    // ReadStudioOptions runs only once ReadRun has succeeded; both report through the same
    // `error`.
    return cli::ReadRun(StudioCommandLine, words, arguments, error) && ReadStudioOptions(arguments, options, error);
}
