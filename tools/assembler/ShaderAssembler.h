#pragma once
// Makes a stage text of the shader library complete: every line
//     #include "name"
// is replaced by the text of that file from the same folder (pieces may name
// other pieces), so what the GL receives starts with "#version 430" and holds
// no include line. Each line of the result remembers where it came from, so a
// compiler's message about the assembled text can name the file that was edited.
#include <cstdint>
#include <string>
#include <vector>

struct SourceLine {
    std::string file;
    int32_t line = 0;  // from 1
};

struct AssembledStage {
    std::string text;
    // The origin of each line of text, first line first.
    std::vector<SourceLine> lines;
    // The stage file and every piece it pulled in, each once.
    std::vector<std::string> files;
};

struct AssemblyError {
    SourceLine where;
    std::string message;
};

// "file:line: message", the form compilers use; "file: message" when the
// fault is not on a line.
std::string DescribeError(const AssemblyError& error);

// Assembles the stage file `stage` of `folder`. False with `error` set when a
// file cannot be read, the stage does not begin with the version line, an
// include names a missing file or nests too deep, or an include is left over.
bool AssembleStage(const std::string& folder, const std::string& stage, AssembledStage& out,
                   AssemblyError& error);

// Where line `line` (from 1) of an assembled text came from; the stage's own
// name with the line as given when the text has no such line.
SourceLine OriginOf(const AssembledStage& stage, const std::string& stageName, int32_t line);
