// zelvane-music SCORE OUTPUT.ogg
// Renders the show's text score to the music file the player plays.
#include "tools/common/CommandLine.h"
#include "tools/music/MusicRender.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    const cli::Tool tool{"zelvane-music", "zelvane-music SCORE OUTPUT.ogg",
                         "Renders a text score (show/music.score) with the show's synthesizer to an Ogg\n"
                         "Vorbis file, 44100 Hz stereo, peaking at or below -1 dBFS.",
                         {}, 2, 2};
    cli::Arguments args;
    if (int exit = cli::Parse(tool, argc, argv, args); exit != cli::Proceed) return exit;
    const std::string& scorePath = args.positionals[0];
    const std::string& outPath = args.positionals[1];

    std::error_code ignored;
    if (std::filesystem::is_directory(scorePath, ignored)) return cli::Fail(tool, scorePath + ": is a folder, not a file");
    std::ifstream in(scorePath, std::ios::binary);
    if (!in) return cli::Fail(tool, scorePath + ": cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    // The score's messages quote its words, so they pass through the helper's
    // Printable() like every other message: a binary file shows as \xNN.
    Score score;
    std::string error;
    if (!ParseScore(text, score, error)) return cli::Fail(tool, cli::FileMessage(scorePath, error));
    RenderedMusic music;
    if (!RenderMusic(score, music, error)) return cli::Fail(tool, scorePath + ": " + error);

    std::ofstream out(outPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(music.ogg.data()), static_cast<std::streamsize>(music.ogg.size()));
    out.close();
    if (!out) return cli::Fail(tool, outPath + ": cannot be written");
    std::printf("%s: %.1f s, peak %.2f dBFS\n", cli::Printable(outPath).c_str(), music.seconds,
                20.0 * std::log10(music.decodedPeak));
    return cli::ExitSuccess;
}
