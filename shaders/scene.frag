#version 430
// Stand-in until the scene's own stage lands.
in vec2 vp;
layout (location=0) out vec4 out_colorDepth;

void main() {
    out_colorDepth = vec4(0.0);
}
