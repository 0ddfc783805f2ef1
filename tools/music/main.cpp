// zelvane-music SCORE OUTPUT.ogg
// Renders the show's text score to the music file the player plays.
#include "tools/music/MusicRender.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "zelvane-music: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: zelvane-music SCORE OUTPUT.ogg");
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return Fail(std::string("cannot read ") + argv[1]);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    Score score;
    std::string error;
    if (!ParseScore(text, score, error)) return Fail(std::string(argv[1]) + ": " + error);
    RenderedMusic music;
    if (!RenderMusic(score, music, error)) return Fail(error);

    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(music.ogg.data()), static_cast<std::streamsize>(music.ogg.size()));
    out.close();
    if (!out) return Fail(std::string("cannot write ") + argv[2]);
    std::printf("%s: %.1f s, peak %.2f dBFS\n", argv[2], music.seconds, 20.0 * std::log10(music.decodedPeak));
    return 0;
}
