/*
 * The program index comes from whichever input a subclass's programInput names.
 */
#include "graph/ProgramNode.h"

int32_t ProgramNode::program() { return inputInt(programInput()); }
