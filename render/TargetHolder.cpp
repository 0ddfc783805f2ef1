/*
 * Destroying the holder releases its target; a null target is accepted.
 */
#include "graph/ProgramNode.h"
#include "render/RenderTarget.h"

TargetHolder::~TargetHolder() { DestroyRenderTarget(target); }
