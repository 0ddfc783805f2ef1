// Stand-ins until the rendering nodes land; each goes as its real one arrives.
#include "render/ShaderPrograms.h"

void InstallBindingTables() {}
void RecordActiveUniforms(int) {}
bool HasActiveUniform(int, int32_t) { return false; }
