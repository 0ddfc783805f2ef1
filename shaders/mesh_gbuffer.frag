#version 430
// Stand-in until the mesh stages are written.
layout (location=0) out vec4 outColorDepth;

void main() {
    outColorDepth = vec4(0.0);
}
