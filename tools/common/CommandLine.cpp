/*
 * Reads argument words against a tool's option table into Arguments, builds the usage text, and
 * prints results and one-line faults. Read fills Arguments and a Request without printing; Parse
 * then prints the usage or version through PrintResult, or a usage error, and returns Proceed only
 * when the tool should run. Each stderr line passes through Printable.
 */
#include "tools/common/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

namespace {

// These built-in options are in no tool's table: FindOption checks them first and Usage appends
// them last.
const Option HelpOption{"--help", nullptr, "print this text and exit"};
const Option VersionOption{"--version", nullptr, "print the version and exit"};

const Option* FindOption(const Tool& tool, const std::string& name) {
    if (name == HelpOption.name) return &HelpOption;
    if (name == VersionOption.name) return &VersionOption;
    for (const Option& option : tool.options) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// The length of the UTF-8 sequence starting at text[at], 0 when there is none.
size_t Utf8Length(const std::string& text, size_t at) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    // Only lead bytes of a well-formed sequence count: 0xC0, 0xC1 and bytes above 0xF4 give 0, and
    // the continuation bytes must follow.
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

void PrintLine(const Tool& tool, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", tool.name, Printable(message).c_str());
}

}  // namespace

bool Arguments::has(const std::string& name) const {
    for (const auto& option : options) {
        if (option.first == name) return true;
    }
    return false;
}

std::string Arguments::value(const std::string& name) const {
    std::string found;
    for (const auto& option : options) {
        // The loop does not stop at the first match, so a repeated option yields its last value:
        // --size 8 --size 9 gives 9.
        if (option.first == name) found = option.second;
    }
    return found;
}

std::string Usage(const Tool& tool) {
    std::string text;
    std::string synopsis = tool.synopsis;
    for (size_t start = 0; start < synopsis.size();) {
        size_t end = synopsis.find('\n', start);
        if (end == std::string::npos) end = synopsis.size();
        // Continuation lines are indented by seven spaces so they line up under the text after
        // "usage: ".
        text += (start == 0 ? "usage: " : "       ") + synopsis.substr(start, end - start) + "\n";
        start = end + 1;
    }
    text += std::string(tool.summary) + "\n\noptions:\n";
    std::vector<Option> all = tool.options;
    all.push_back(HelpOption);
    all.push_back(VersionOption);
    for (const Option& option : all) {
        std::string left = std::string("  ") + option.name + (option.valueName ? std::string(" ") + option.valueName : "");
        // Names are padded to a 20-column help column; a longer name gets one space and pushes its
        // help to the right.
        left.resize(left.size() < 20 ? 20 : left.size() + 1, ' ');
        std::string help = option.help;
        for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
            help.insert(at + 1, 20, ' ');
        text += left + help + "\n";
    }
    if (tool.notes) text += std::string("\n") + tool.notes;
    return text;
}

bool Read(const Tool& tool, const std::vector<std::string>& words, Arguments& arguments, Request& request,
          std::string& error) {
    arguments = Arguments{};
    request = Request::Run;
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string word = words[i];
        // A lone "-", any word after "--" and any word not starting with a dash are positional.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            arguments.positionals.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // "-h" is rewritten to --help; other single-dash words are looked up as written.
        if (word == "-h") word = HelpOption.name;
        size_t equals = word.find('=');
        std::string name = word.substr(0, equals);
        const Option* option = FindOption(tool, name);
        if (!option) return error = "unknown option '" + name + "'", false;
        std::string value;
        if (option->valueName) {
            if (equals != std::string::npos) {
                value = word.substr(equals + 1);
            } else if (i + 1 < words.size()) {
                // Without "=" the next word is taken whole, even when it starts with a dash, so
                // --size -3 reads -3 as the value.
                value = words[++i];
            } else {
                return error = name + " needs a value (" + option->valueName + ")", false;
            }
        } else if (equals != std::string::npos) {
            return error = name + " takes no value", false;
        }
        // --help and --version answer at once, whatever else is on the line.
        if (option == &HelpOption || option == &VersionOption) {
            request = option == &HelpOption ? Request::Help : Request::Version;
            return true;
        }
        arguments.options.emplace_back(name, value);
    }
    size_t count = arguments.positionals.size();
    // Counts are checked only after every word is read, and the first surplus word is named: with
    // a maximum of 2, "a b c" reports "c".
    if (count > tool.maxPositionals)
        return error = "unexpected argument '" + arguments.positionals[tool.maxPositionals] + "'", false;
    if (count < tool.minPositionals) return error = "missing arguments", false;
    return true;
}

bool ReadRun(const Tool& tool, const std::vector<std::string>& words, Arguments& arguments, std::string& error) {
    Request request;
    if (!Read(tool, words, arguments, request, error)) return false;
    if (request != Request::Run) return error = "--help and --version are answered before options are read", false;
    return true;
}

int Parse(const Tool& tool, int argc, const char* const* argv, Arguments& arguments) {
    Request request;
    std::string error;
    if (!Read(tool, std::vector<std::string>(argv + 1, argv + argc), arguments, request, error))
        return UsageError(tool, error);
    // The answer is the tool's whole result: one that cannot be written fails.
    if (request == Request::Help) return PrintResult(tool, Usage(tool));
    if (request == Request::Version) return PrintResult(tool, std::string(tool.name) + " " + ZELVANE_VERSION + "\n");
    return Proceed;
}

int UsageError(const Tool& tool, const std::string& message) {
    PrintLine(tool, message + " (see --help)");
    return ExitUsage;
}

int Fail(const Tool& tool, const std::string& message) {
    PrintLine(tool, message);
    return ExitFailure;
}

void Note(const Tool& tool, const std::string& message) { PrintLine(tool, message); }

int PrintResult(const Tool& tool, const std::string& text) {
    // errno is cleared so that any cause found belongs to this output; the write's own errno wins
    // over the flush's.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    int cause = errno;
    const bool flushed = std::fflush(stdout) == 0;
    if (cause == 0) cause = errno;
    if (written && flushed && !std::ferror(stdout)) return ExitSuccess;
    return Fail(tool, std::string("cannot write to standard output") +
                          (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string()));
}

std::string FileMessage(const std::string& path, const std::string& message) {
    size_t digits = message.rfind("line ", 0) == 0 ? message.find_first_not_of("0123456789", 5) : std::string::npos;
    if (digits != std::string::npos && digits > 5 && message.compare(digits, 2, ": ") == 0)
        return path + ":" + message.substr(5);
    return path + ": " + message;
}

std::string Printable(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += text[at++];
            continue;
        }
        // Bytes 0x80 and above pass through only as a complete UTF-8 sequence; a stray one falls
        // through to the escape below.
        if (size_t length = byte >= 0x80 ? Utf8Length(text, at) : 0) {
            out += text.substr(at, length);
            at += length;
            continue;
        }
        char escaped[8];
        // Tab, newline, DEL and the other control bytes become four characters: byte 0x1B prints
        // as \x1B.
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        out += escaped;
        ++at;
    }
    return out;
}

}  // namespace cli
