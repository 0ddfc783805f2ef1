#pragma once
#include <cstdint>

#include "graph/Project.h"

// Length of the show in beats; the frame loop ends once the clock reaches it.
extern float ProjectLength;
// Index of the node evaluated at the end of every frame; -1 for none.
extern int32_t OutputNode;

// Fills the Graph with the built-in Project's nodes; touches no GL and no file.
void LoadProject();

// How many elements of each stream a load consumed (bytes include strings).
struct ProjectStreamUse {
    int32_t bytes;
    int32_t shorts;
    int32_t floats;
    int32_t words;
};

// Fills the (empty) Graph with the nodes of project. Returns false, leaving
// the Graph empty, when a node type is unknown or a node cannot be made.
// When used is given it receives what each stream gave up.
bool LoadProject(const Project& project, ProjectStreamUse* used = nullptr);
