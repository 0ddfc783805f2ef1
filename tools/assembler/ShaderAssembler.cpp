#include "tools/assembler/ShaderAssembler.h"

#include <algorithm>

#include "tools/common/SourceFile.h"

namespace {

constexpr std::string_view VersionLine = "#version 430\n";
constexpr std::string_view IncludeOpening = "#include \"";
// Deeper than this, pieces are taken to name each other in a circle.
constexpr int MaxDepth = 8;


class Assembler {
public:
    Assembler(const std::string& folder, AssembledStage& out, AssemblyError& error)
        : folder_(folder), out_(out), error_(error) {}

    bool Expand(const std::string& file, const std::string& text, int depth) {
        if (depth > MaxDepth) return Fail({file, 1}, "includes nested deeper than " + std::to_string(MaxDepth) + " levels");
        Remember(file);
        int32_t line = 1;
        size_t at = 0;
        while (at < text.size()) {
            if (text.compare(at, IncludeOpening.size(), IncludeOpening) == 0) {
                const size_t nameStart = at + IncludeOpening.size();
                const size_t nameEnd = text.find('"', nameStart);
                if (nameEnd != std::string::npos && nameEnd > nameStart) {
                    const std::string name = text.substr(nameStart, nameEnd - nameStart);
                    std::string piece, problem;
                    if (!ReadSourceFile(folder_ + "/" + name, piece, problem))
                        return Fail({file, line}, "included file " + name + " " + problem);
                    if (!Expand(name, piece, depth + 1)) return false;
                    at = nameEnd + 1;
                    continue;
                }
            }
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
    std::string text, problem;
    if (!ReadSourceFile(folder + "/" + stage, text, problem)) {
        error = {{stage, 0}, problem == "cannot be read" || problem == "does not exist" ? "cannot be read from " + folder
                                                                              : problem + " in " + folder};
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
