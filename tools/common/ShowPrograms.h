#pragma once
// The shader programs the studio draws with, assembled and compiled from the
// shader folder while it runs. A program is replaced only when its texts
// changed and every stage compiled and linked; otherwise the last good one
// stays and the compiler's messages are kept, named by file and line.
#include <array>
#include <string>
#include <vector>

#include "render/ShaderPrograms.h"
#include "tools/assembler/ShaderAssembler.h"

class ShowPrograms {
public:
    // Compiles the built-in texts, the last good programs to fall back on.
    void CompileBuiltIn();
    // Takes the programs in use as the built-in ones, already compiled.
    void AdoptBuiltIn();

    // Assembles every stage from `folder` and rebuilds the programs whose
    // texts differ from the ones in use. Returns one line per fault (empty
    // when everything that changed is in use now).
    std::vector<std::string> Update(const std::string& folder);

    // Every file the stages were assembled from at the last update, by path.
    const std::vector<std::string>& files() const { return files_; }

private:
    std::array<std::string, StageTableSize> texts_;
    std::vector<std::string> files_;
};

// Rewrites a GL info log so each message names the file and line it came
// from: "0:12(5): error: ..." (Mesa) and "0(12) : error ..." (others) become
// "folder/file:line: error: ..."; other lines are kept as they are.
std::vector<std::string> LocateCompilerMessages(const std::string& log, const AssembledStage& stage,
                                                const std::string& folder, const std::string& stageName);
