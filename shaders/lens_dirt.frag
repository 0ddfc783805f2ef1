#version 430
// Stand-in until this pass is written.
in vec2 texcoord;
layout (location=0) out vec4 out0;

#include "prelude.glsl"
#include "cells.glsl"
#include "noise.glsl"

void main() {
    out0 = vec4(0.0);
}
