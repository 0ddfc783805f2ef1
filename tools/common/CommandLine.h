#pragma once
// The command line every Zelvane tool offers, in one place, so that the tools
// agree on the basics:
//
//   --help       the usage text on standard output, exit 0 (1 with one
//                line when it cannot be written, as on a full disk)
//   --version    "NAME VERSION" on standard output, exit 0 (1 likewise)
//   a fault      one line on standard error, "NAME: what", naming the file
//                (and line, "file:12: what") it concerns;
//                exit ExitUsage (2) for bad arguments, ExitFailure (1) else
//
// Options are "--name VALUE" or "--name=VALUE" for options that take a value
// and "--name" for flags; "--" ends the options. Anything else is a
// positional argument. Bytes a terminal would act on never reach it: every
// message goes through Printable().
//
// Use in a tool's main():
//
//   const cli::Tool tool{"zelvane-thing", "zelvane-thing [options] INPUT OUTPUT",
//                        "Turns INPUT into OUTPUT.",
//                        {{"--size", "WxH", "the picture size (default 64x64)"},
//                         {"--quiet", nullptr, "print nothing on success"}},
//                        2, 2};
//   cli::Arguments args;
//   if (int exit = cli::Parse(tool, argc, argv, args); exit != cli::Proceed) return exit;
//   if (args.has("--size") && !ParseSize(args.value("--size")))
//       return cli::UsageError(tool, "--size '" + args.value("--size") + "': expected WxH");
//   if (!Convert(args.positionals[0], args.positionals[1], error))
//       return cli::Fail(tool, args.positionals[0] + ":" + std::to_string(line) + ": " + error);
//   return cli::ExitSuccess;
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace cli {

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
// Parse() found nothing that ends the tool: go on with the arguments.
constexpr int Proceed = -1;

struct Option {
    const char* name;       // "--size"
    const char* valueName;  // "WxH"; null for a flag
    const char* help;       // one line, or several separated by '\n'
};

struct Tool {
    const char* name;      // as typed: "zelvane-mesh"
    const char* synopsis;  // the usage line(s), several separated by '\n'
    const char* summary;   // what the tool does, one or two sentences
    std::vector<Option> options;  // --help and --version are added to every tool
    size_t minPositionals = 0;
    size_t maxPositionals = 0;
    // Printed after the options: details, examples.
    const char* notes = nullptr;
};

struct Arguments {
    // Every option as given, in order; a flag has an empty value.
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> positionals;

    bool has(const std::string& name) const;
    // The value given last for `name`, empty when it was not given.
    std::string value(const std::string& name) const;
};

// What the command line asks for once it is read.
enum class Request { Run, Help, Version };

// Reads the words after the program name against the tool's options, without
// printing anything. False with one line in `error` for bad arguments.
bool Read(const Tool& tool, const std::vector<std::string>& words, Arguments& arguments, Request& request,
          std::string& error);

// Read for a run only: --help and --version, which a run never sees, count
// as an error. For code that takes the words apart without a process, as
// tests do.
bool ReadRun(const Tool& tool, const std::vector<std::string>& words, Arguments& arguments, std::string& error);

// Reads argv against the tool's options. Answers --help and --version itself
// and reports bad arguments with one line; returns the exit code when the tool
// should end there, Proceed otherwise.
int Parse(const Tool& tool, int argc, const char* const* argv, Arguments& arguments);

// The full usage text --help prints.
std::string Usage(const Tool& tool);

// "NAME: message (see --help)" on standard error; returns ExitUsage.
int UsageError(const Tool& tool, const std::string& message);
// "NAME: message" on standard error; returns ExitFailure.
int Fail(const Tool& tool, const std::string& message);
// A line of its own on standard error, "NAME: message", for what the user
// should know although the tool goes on (a silent video, a clamped range).
void Note(const Tool& tool, const std::string& message);

// Writes a tool's result to standard output and returns ExitSuccess, or
// reports that it could not be written whole (a full disk, a closed pipe,
// /dev/full) and returns ExitFailure: a lost result is a failure.
int PrintResult(const Tool& tool, const std::string& text);
// A fault in a file as the convention spells it: "PATH:N: what" for a message
// of the form "line N: what" (the form the tools' readers give), otherwise
// "PATH: message".
std::string FileMessage(const std::string& path, const std::string& message);

// `text` with control bytes and bytes that are not UTF-8 written as \xNN, so
// a message quoting a broken file shows its bytes instead of sending them to
// the terminal.
std::string Printable(const std::string& text);

}  // namespace cli
