#include "tools/common/ShowPrograms.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "graph/Graph.h"
#include "render/CheckedProgram.h"
#include "shaders/ShaderLibrary.h"
#include "tools/assembler/StageFiles.h"

namespace {

int FirstStageOf(int program) {
    int stage = 0;
    for (int i = 0; i < program; ++i) stage += StageCounts[i];
    return stage;
}

// Compiles and links one program from the texts of its stages. Returns the
// program, or 0 with the messages in `faults`.
GLuint BuildProgram(int program, const std::array<AssembledStage, StageTableSize>& stages,
                    const std::string& folder, std::vector<std::string>& faults) {
    const int first = FirstStageOf(program);
    std::vector<ProgramStage> texts;
    for (int s = first; s < first + StageCounts[program]; ++s)
        texts.push_back({StageTable[s].type, stages[s].text.c_str()});
    const CheckedProgram built = BuildCheckedProgram(texts);
    bool compiled = true;
    for (size_t i = 0; i < built.stages.size(); ++i) {
        if (built.stages[i].compiled) continue;
        compiled = false;
        const int s = first + static_cast<int>(i);
        for (std::string& line :
             LocateCompilerMessages(built.stages[i].log, stages[s], folder, std::string(StageFiles[s])))
            faults.push_back(std::move(line));
    }
    // A stage that does not compile fails the link too: its messages say why.
    if (compiled && !built.linked)
        faults.push_back("program " + std::to_string(program) + ": link failed: " + built.linkLog);
    return built.program;
}

// Reads a run of decimal digits at `at` into `value`; false when there is
// none or it is too long to be a line number.
bool ReadDigits(const std::string& text, size_t& at, int& value) {
    const size_t start = at;
    value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 9)
        value = value * 10 + (text[at++] - '0');
    return at > start && (at == text.size() || text[at] < '0' || text[at] > '9');
}

bool Skip(const std::string& text, size_t& at, const char* expected) {
    const size_t length = std::strlen(expected);
    if (text.compare(at, length, expected) != 0) return false;
    at += length;
    return true;
}

// A compiler's message about a line of the stage, in the two forms drivers
// use: "0:LINE(COLUMN): message" (Mesa) and "0(LINE) : message" (others).
// Read by hand: a pattern matcher's backtracking ran out of stack on a long
// message (an undeclared name of 50,000 characters).
bool SplitCompilerLine(const std::string& line, int& number, std::string& message) {
    size_t at = 0;
    int ignored = 0;
    if (!ReadDigits(line, at, ignored)) return false;
    if (Skip(line, at, ":")) {
        if (!ReadDigits(line, at, number) || !Skip(line, at, "(") || !ReadDigits(line, at, ignored) ||
            !Skip(line, at, "): "))
            return false;
    } else if (Skip(line, at, "(")) {
        if (!ReadDigits(line, at, number) || !Skip(line, at, ")")) return false;
        Skip(line, at, " ");
        if (!Skip(line, at, ": ")) return false;
    } else {
        return false;
    }
    message = line.substr(at);
    return true;
}

}  // namespace

std::vector<std::string> LocateCompilerMessages(const std::string& log, const AssembledStage& stage,
                                                const std::string& folder, const std::string& stageName) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        int number = 0;
        std::string message;
        if (SplitCompilerLine(line, number, message)) {
            const SourceLine origin = OriginOf(stage, stageName, number);
            line = folder + "/" + origin.file + ":" + std::to_string(origin.line) + ": " + message;
        }
        lines.push_back(line);
    }
    if (lines.empty()) lines.push_back(folder + "/" + stageName + ": compile failed without a message");
    return lines;
}

void ShowPrograms::CompileBuiltIn() {
    CompileAllPrograms();
    AdoptBuiltIn();
}

void ShowPrograms::AdoptBuiltIn() {
    for (int s = 0; s < StageTableSize; ++s) texts_[s] = ShaderStageTexts[s];
}

std::vector<std::string> ShowPrograms::Update(const std::string& folder) {
    std::vector<std::string> faults;
    std::array<AssembledStage, StageTableSize> stages;
    std::array<bool, StageTableSize> assembled{};
    files_.clear();
    for (int s = 0; s < StageTableSize; ++s) {
        AssemblyError error;
        assembled[s] = AssembleStage(folder, std::string(StageFiles[s]), stages[s], error);
        if (!assembled[s]) {
            error.where.file = folder + "/" + error.where.file;
            faults.push_back(DescribeError(error));
            files_.push_back(folder + "/" + std::string(StageFiles[s]));
        }
        for (const std::string& file : stages[s].files) files_.push_back(folder + "/" + file);
    }
    std::sort(files_.begin(), files_.end());
    files_.erase(std::unique(files_.begin(), files_.end()), files_.end());

    for (int program = 0, first = 0; program < ProgramCount; first += StageCounts[program], ++program) {
        bool ready = true, changed = false;
        for (int s = first; s < first + StageCounts[program]; ++s) {
            ready = ready && assembled[s];
            changed = changed || stages[s].text != texts_[s];
        }
        if (!ready || !changed) continue;
        const GLuint id = BuildProgram(program, stages, folder, faults);
        if (id == 0) continue;
        glDeleteProgram(programIds[program]);
        programIds[program] = id;
        RecordActiveUniforms(program);
        for (int s = first; s < first + StageCounts[program]; ++s) texts_[s] = stages[s].text;
    }
    glUseProgram(0);
    // A shared stage that fails fails in every program using it: say it once.
    std::vector<std::string> distinct;
    for (std::string& fault : faults)
        if (std::find(distinct.begin(), distinct.end(), fault) == distinct.end()) distinct.push_back(std::move(fault));
    return distinct;
}
