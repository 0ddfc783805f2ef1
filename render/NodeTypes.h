#pragma once

// Puts every node class into the graph's factory under its NodeType. The
// graph layer cannot see the render layer's classes, so whoever builds a
// Graph from a Project calls this first; calling it again changes nothing.
void RegisterNodeTypes();
