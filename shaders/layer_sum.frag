#version 430
// Adds up to four pictures, as many as numInputs says (truncated).
layout (binding=0) uniform sampler2D in0;
layout (binding=1) uniform sampler2D in1;
layout (binding=2) uniform sampler2D in2;
layout (binding=3) uniform sampler2D in3;
layout (location=101) uniform float numInputs = 1.0;
layout (location=100) uniform int frameIndex;

in vec2 texcoord;
layout (location=0) out vec4 out0;

#include "prelude.glsl"

void main() {
    int n = int(numInputs);
    out0 = vec4(0.0);
    if (n > 0) out0 += texture(in0, texcoord);
    if (n > 1) out0 += texture(in1, texcoord);
    if (n > 2) out0 += texture(in2, texcoord);
    if (n > 3) out0 += texture(in3, texcoord);
}
