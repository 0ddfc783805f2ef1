#include "tools/assembler/ShaderAssembler.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr std::string_view VersionLine = "#version 430\n";
constexpr std::string_view IncludeOpening = "#include \"";
// Deeper than this, pieces are taken to name each other in a circle.
constexpr int MaxDepth = 8;
// The library's stages are tens of kilobytes. Pieces that each include
// several others multiply within the depth limit, so the whole is capped too.
constexpr size_t MaxAssembledBytes = size_t{4} << 20;
constexpr int MaxIncludes = 10000;

// Only regular files are read: a folder would read as empty and a named pipe
// would wait for a writer. Empty `why` with false: the file does not exist.
bool ReadFile(const std::string& path, std::string& text, std::string& why) {
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::status(path, failure);
    why.clear();
    if (failure || !std::filesystem::exists(status)) return false;
    if (std::filesystem::is_directory(status)) return why = "is a folder", false;
    if (!std::filesystem::is_regular_file(status)) return why = "is not a regular file", false;
    // A file larger than a whole stage may be would only be refused once read.
    if (std::filesystem::file_size(path, failure) > MaxAssembledBytes || failure)
        return why = failure ? "cannot be read" : "is larger than a stage may grow (4 MB)", false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return why = "cannot be read", false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) return why = "cannot be read", false;
    return true;
}

class Assembler {
public:
    Assembler(const std::string& folder, AssembledStage& out, AssemblyError& error)
        : folder_(folder), out_(out), error_(error) {}

    bool Expand(const std::string& file, const std::string& text, int depth) {
        Remember(file);
        int32_t line = 1;
        size_t at = 0;
        while (at < text.size()) {
            if (text.compare(at, IncludeOpening.size(), IncludeOpening) == 0) {
                const size_t nameStart = at + IncludeOpening.size();
                const size_t nameEnd = text.find('"', nameStart);
                if (nameEnd != std::string::npos && nameEnd > nameStart) {
                    const std::string name = text.substr(nameStart, nameEnd - nameStart);
                    if (depth + 1 > MaxDepth)
                        return Fail({file, line}, "includes nested deeper than " + std::to_string(MaxDepth) + " levels");
                    if (++includes_ > MaxIncludes)
                        return Fail({file, line}, "more than " + std::to_string(MaxIncludes) + " includes in one stage");
                    std::string piece, why;
                    if (!ReadFile(folder_ + "/" + name, piece, why))
                        return Fail({file, line}, "included file " + name + (why.empty() ? " does not exist" : " " + why));
                    if (!Expand(name, piece, depth + 1)) return false;
                    if (out_.text.size() > MaxAssembledBytes)
                        return Fail({file, line}, "the stage grows past " + std::to_string(MaxAssembledBytes >> 20) +
                                                      " MB with this include");
                    at = nameEnd + 1;
                    continue;
                }
            }
            // The compiler takes the text up to its first NUL: the rest would
            // be dropped without a word.
            if (text[at] == '\0') return Fail({file, line}, "holds a NUL byte, which ends a shader's text");
            // Checked as it grows, so a stage past the cap is refused before
            // its text and line table take much more.
            if (out_.text.size() >= MaxAssembledBytes)
                return Fail({file, line}, "the stage grows past " + std::to_string(MaxAssembledBytes >> 20) + " MB");
            Append(text[at], {file, line});
            if (text[at] == '\n') ++line;
            ++at;
        }
        return true;
    }

private:
    void Append(char c, const SourceLine& origin) {
        if (lineStart_) out_.lines.push_back(origin);
        out_.text += c;
        lineStart_ = c == '\n';
    }

    void Remember(const std::string& file) {
        if (std::find(out_.files.begin(), out_.files.end(), file) == out_.files.end()) out_.files.push_back(file);
    }

    bool Fail(const SourceLine& where, const std::string& message) {
        error_ = {where, message};
        return false;
    }

    const std::string& folder_;
    AssembledStage& out_;
    AssemblyError& error_;
    bool lineStart_ = true;
    int includes_ = 0;
};

}  // namespace

std::string DescribeError(const AssemblyError& error) {
    // Line 0: the fault is the whole file's (it cannot be read), not a line's.
    if (error.where.line == 0) return error.where.file + ": " + error.message;
    return error.where.file + ":" + std::to_string(error.where.line) + ": " + error.message;
}

bool AssembleStage(const std::string& folder, const std::string& stage, AssembledStage& out,
                   AssemblyError& error) {
    out = {};
    std::string text, why;
    if (!ReadFile(folder + "/" + stage, text, why)) {
        error = {{stage, 0}, why.empty() || why == "cannot be read" ? "cannot be read from " + folder : why};
        return false;
    }
    if (text.compare(0, VersionLine.size(), VersionLine) != 0) {
        error = {{stage, 1}, "must begin with the line #version 430"};
        return false;
    }
    if (!Assembler(folder, out, error).Expand(stage, text, 0)) return false;
    const size_t leftover = out.text.find("#include");
    if (leftover != std::string::npos) {
        const auto line = static_cast<int32_t>(std::count(out.text.begin(), out.text.begin() + leftover, '\n'));
        error = {OriginOf(out, stage, line + 1), "an include line is left after assembly"};
        return false;
    }
    return true;
}

SourceLine OriginOf(const AssembledStage& stage, const std::string& stageName, int32_t line) {
    if (line >= 1 && line <= static_cast<int32_t>(stage.lines.size())) return stage.lines[line - 1];
    return {stageName, line};
}
