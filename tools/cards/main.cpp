// zelvane-cards FONT_DIR OUTPUT_DIR
// Draws the show's seven picture cards into OUTPUT_DIR.
#include "tools/cards/ShowCards.h"
#include "tools/common/CommandLine.h"

#include <filesystem>
#include <string>

// Checks that both folders named on the command line exist, then has DrawShowCards write every
// card there, and turns any failure into one error line with exit code 1. The common parser
// answers --help and --version and rejects any count of positionals other than two before a folder
// is looked at; a path that cannot be checked counts as no folder.
int main(int argc, char** argv) {
    const cli::Tool tool{"zelvane-cards", "zelvane-cards FONT_DIR OUTPUT_DIR",
                         "Draws the show's seven picture cards as PNG files into OUTPUT_DIR, with the DejaVu\n"
                         "fonts found in FONT_DIR (/usr/share/fonts/truetype/dejavu on Debian).",
                         {}, 2, 2};
    cli::Arguments args;
    if (int exit = cli::Parse(tool, argc, argv, args); exit != cli::Proceed) return exit;
    const std::string& fontDir = args.positionals[0];
    const std::string& outDir = args.positionals[1];
    std::error_code ignored;
    if (!std::filesystem::is_directory(fontDir, ignored)) return cli::Fail(tool, fontDir + ": no such folder");
    if (!std::filesystem::is_directory(outDir, ignored)) return cli::Fail(tool, outDir + ": no such folder");

    std::string error;
    if (!DrawShowCards(fontDir, outDir, error)) return cli::Fail(tool, error);
    return cli::ExitSuccess;
}
