#pragma once
#include <cstdint>

constexpr int ProgramCount = 11;

// GL program name per program index; 0: the program does not exist.
extern uint32_t programIds[ProgramCount];

// Copies the constant parameter-binding tables into place.
void InstallBindingTables();
// Compiles and links one program from the next stage-table entries.
void CompileProgram(int programIndex, int& stageCursor);
// Records the program's active uniform locations (above 0) in the Graph.
void RecordActiveUniforms(int programIndex);
