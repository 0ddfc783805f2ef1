#pragma once
// Binding a program node's inputs to its program: float inputs fill the
// program's uniform pairs in table order, resource inputs go to its units.
#include <cstdint>

class ProgramNode;

// Makes the node's program current and binds its parameters, or with
// `release` binds texture 0 (or nothing) to the same units and writes no
// uniform. The program stays current; the caller ends with glUseProgram(0).
void BindParameters(ProgramNode& node, bool release);

// Frame counter at location 100 and one over the drawn-into size at location
// 1000, each only when the program keeps that location active.
void SetStandardUniforms(int32_t programIndex, int32_t width, int32_t height);

// Three vertices and no vertex data: the shared vertex stage makes them a
// triangle that covers the viewport.
void DrawFullscreenTriangle();
