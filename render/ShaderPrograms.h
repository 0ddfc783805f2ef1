#pragma once
// The eleven shader programs: which stage texts make each one, compiling and
// linking them at start-up, and which uniform locations each keeps active.
#include "render/GlEntryTable.h"

#include <cstdint>

constexpr int ProgramCount = 11;
constexpr int StageTableSize = 23;

struct StageEntry {
    GLenum type;
    const char* const* text;  // points into ShaderStageTexts
};

// Stage entries consumed in order by programs 0 to 10.
extern const StageEntry StageTable[StageTableSize];
// Stages per program, program 0 first.
extern const int32_t StageCounts[ProgramCount];

// GL program name per program index; 0: the program does not exist.
extern uint32_t programIds[ProgramCount];

// Makes sure the Graph has an active-uniform list for every program, so the
// binding code can consult any program index before compilation ran.
void InstallBindingTables();
// Compiles and links one program from the next stage-table entries and makes
// it current; advances the cursor past them.
void CompileProgram(int programIndex, int& stageCursor);
// Records the program's active uniform locations (above 0) in the Graph.
void RecordActiveUniforms(int programIndex);
// Installs the tables, then compiles and records programs 0 to 10 in order,
// calling afterEach (when given) with each index as it is ready.
void CompileAllPrograms(void (*afterEach)(int programIndex) = nullptr);
// Whether the linked program reports the location as active.
bool HasActiveUniform(int programIndex, int32_t location);

// Compile and link logs go to standard error when enabled: on in debug
// builds, off in the release player, switched on by the tools.
void SetShaderLogsEnabled(bool enabled);
