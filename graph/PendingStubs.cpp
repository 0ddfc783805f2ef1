// Stand-in until the built-in Project lands.
#include "graph/ProjectLoader.h"

void LoadProject() {}
