#pragma once
// The C++ source that builds the assembled stage texts into the player.
#include <string>
#include <vector>

// Defines ShaderStageTexts and ShaderStageFiles (shaders/ShaderLibrary.h)
// from the texts in stage-table order, each distinct file once. False with
// `error` set when a text cannot be written as a raw string.
bool ShaderLibrarySource(const std::vector<std::string>& texts, std::string& source, std::string& error);
