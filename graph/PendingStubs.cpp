// Stand-ins until the graph engine lands; each goes as its real one arrives.
#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "graph/ProjectLoader.h"

void CreateGraph() {}
void LoadProject() {}
void EvaluateFrame() {}
