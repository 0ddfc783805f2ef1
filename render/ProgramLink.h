#pragma once
// Compiling a program's stages and linking it: the one way programs are made,
// by the player at start-up and by the tools, benchmarks and tests, which read
// the outcome through a CheckedProgram (render/CheckedProgram.h).
#include "render/GlEntryTable.h"

#include <string>

struct ProgramStage {
    GLenum type;
    const char* text;
};

// Hears of each stage once it is compiled and of the program once it is
// linked. The player itself asks GL nothing about the outcome; a watch that
// reads it is for logs and checks.
class ProgramWatch {
public:
    virtual void StageCompiled(int stage, GLuint shader) = 0;
    virtual void ProgramLinked(GLuint program) = 0;

protected:
    ~ProgramWatch() = default;
};

// Compiles the `count` stages in order, attaches each to `program`, where it
// stays, and links the program.
void CompileAndLink(GLuint program, const ProgramStage* stages, int count, ProgramWatch* watch = nullptr);

// The info log of a shader or a program, without the closing zero.
std::string ShaderInfoLog(GLuint shader);
std::string ProgramInfoLog(GLuint program);
