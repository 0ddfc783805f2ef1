#pragma once
// A program made as the player makes its own, with the outcome read back:
// whether each stage compiled and linked, with the compiler's and the linker's
// messages. A program that fails leaves no GL object behind.
#include <string>
#include <vector>

#include "render/ProgramLink.h"

struct StageOutcome {
    bool compiled = false;
    std::string log;
};

struct CheckedProgram {
    GLuint program = 0;  // 0 when a stage did not compile or the link failed
    std::vector<StageOutcome> stages;
    bool linked = false;
    std::string linkLog;
};

CheckedProgram BuildCheckedProgram(const std::vector<ProgramStage>& stages);
