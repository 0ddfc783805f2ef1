#pragma once

// The 23 stage texts in stage-table order, each complete in itself.
constexpr int ShaderStageCount = 23;
extern const char* const ShaderStageTexts[ShaderStageCount];
