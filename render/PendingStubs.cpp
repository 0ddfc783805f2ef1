// Stand-ins until the rendering nodes land; each goes as its real one arrives.
#include "render/ShaderPrograms.h"

uint32_t programIds[ProgramCount];
void InstallBindingTables() {}
void CompileProgram(int, int&) {}
void RecordActiveUniforms(int) {}
