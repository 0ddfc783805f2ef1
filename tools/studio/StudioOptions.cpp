#include "tools/studio/StudioOptions.h"

#include "tools/preview/PreviewScale.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr char Keys[] =
    "  Space          play / pause\n"
    "  . and ,        step one frame forward / back (pauses)\n"
    "  Right, Left    next / previous beat\n"
    "  Up, Down       next / previous bar\n"
    "  PgDn, PgUp     next / previous section\n"
    "  Home           back to the start\n"
    "  I, O           loop from / to here\n"
    "  L              clear the loop\n"
    "  1 2 3 4        preview scale 1, 1/2, 1/4, 1/8\n"
    "  Tab            overlay: beat, bar, section, times per pass\n"
    "  H, F1          this help on screen\n"
    "  R              reload the show and the shaders now\n"
    "  Escape         quit\n";

constexpr char Usage[] =
    "usage: zelvane-studio [options] [SHOW]\n"
    "Plays the show in a window with its music, at a preview scale, and reloads\n"
    "the show source and the shaders when they are saved.\n"
    "\n"
    "  SHOW              the show's Project source (default: show/show.project)\n"
    "  --shaders DIR     the shader folder (default: shaders)\n"
    "  --root DIR        the folder holding data/ (default: the current folder)\n"
    "  --beat B          start at beat B (default 0)\n"
    "  --paused          start paused\n"
    "  --scale F         preview scale, above 0 and at most 1 (default 0.25)\n"
    "  --loop A:B        loop from beat A to beat B\n"
    "  --size WxH        window size (default 960x720)\n"
    "  --help, --version\n"
    "\n"
    "Keys:\n";

bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace

const char* StudioKeys() { return Keys; }

const char* StudioUsage() {
    static const std::string text = std::string(Usage) + Keys;
    return text.c_str();
}

bool ParseStudioOptions(const std::vector<std::string>& arguments, StudioOptions& options, std::string& error) {
    bool showGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        auto bad = [&](const std::string& wanted) {
            error = name + " needs " + wanted;
            return false;
        };
        if (name == "--help") {
            options.help = true;
            continue;
        }
        if (name == "--version") {
            options.version = true;
            continue;
        }
        if (name == "--paused") {
            options.paused = true;
            continue;
        }
        const bool takesValue = name == "--beat" || name == "--scale" || name == "--loop" || name == "--size" ||
                                name == "--shaders" || name == "--root";
        if (!takesValue) {
            if (name.rfind("-", 0) == 0 || showGiven) {
                error = "unknown argument " + name;
                return false;
            }
            options.show = name;
            showGiven = true;
            continue;
        }
        if (i + 1 == arguments.size()) return bad("a value");
        const std::string& value = arguments[++i];
        double number = 0.0;
        if (name == "--beat") {
            if (!ParseNumber(value, number) || number < 0.0) return bad("a beat, 0 or more");
            options.beat = number;
        } else if (name == "--scale") {
            if (!ParseNumber(value, number) || !IsPreviewScale(number)) return bad("a scale above 0, at most 1");
            options.scale = number;
        } else if (name == "--loop") {
            const size_t colon = value.find(':');
            double in = 0.0, out = 0.0;
            if (colon == std::string::npos || !ParseNumber(value.substr(0, colon), in) ||
                !ParseNumber(value.substr(colon + 1), out) || in < 0.0 || out <= in)
                return bad("A:B, beats with A before B");
            options.loopIn = in;
            options.loopOut = out;
        } else if (name == "--size") {
            const size_t x = value.find('x');
            double w = 0.0, h = 0.0;
            if (x == std::string::npos || !ParseNumber(value.substr(0, x), w) || !ParseNumber(value.substr(x + 1), h) ||
                w != std::floor(w) || h != std::floor(h) || w < 64 || h < 48 || w > 8192 || h > 8192)
                return bad("WxH, whole pixels from 64x48 to 8192x8192");
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (name == "--shaders") {
            options.shaders = value;
        } else {
            options.root = value;
        }
    }
    return true;
}
