#pragma once

// The 23 stage texts in stage-table order, each complete in itself. They are
// assembled at build time from the stage files in shaders/.
constexpr int ShaderStageCount = 23;
extern const char* const ShaderStageTexts[ShaderStageCount];
// The stage file each text was assembled from, for messages.
extern const char* const ShaderStageFiles[ShaderStageCount];
