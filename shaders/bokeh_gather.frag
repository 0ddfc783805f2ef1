#version 430
// First bokeh pass: gathers along the two lower diagonals of the hexagon and
// stores colour x circle of confusion with the circle in alpha.
layout (binding=0) uniform sampler2D pass0_input;
layout (location=0) uniform float t;

in vec2 texcoord;
layout (location=0) out vec4 out0;
layout (location=1) out vec4 out1;

#include "bokeh_uniforms.glsl"

float coc(float dist) {
    return clamp(abs((dist - bokeh_focus) / bokeh_focus * bokeh_aperture) * pixelSize.y * 720.0, 1.0, bokeh_maxSize);
}

vec4 gatherLine(vec2 sc, vec2 d) {
    vec4 sum = vec4(0.0);
    float n = 0.0;
    for (float i = 0.5; i < bokeh_maxSize; i += 1.0) {
        vec2 pc = sc + d * bokeh_radius * i * pixelSize;
        float c = coc(texelFetch(pass0_input, texelUnder(pass0_input, pc), 0).a);
        float contrib = reach(c, i);
        // A neighbour blurred much more than the taps so far does not spread
        // over them.
        if (i > 0.5 && c > bokeh_fudgefactor * (sum.a / n)) contrib = 0.0;
        if (i + 1.0 > c) contrib *= 2.0;
        vec4 tap = vec4(texture(pass0_input, pc).rgb * c, c);
        sum += contrib * tap;
        n += contrib;
    }
    return sum / n;
}

void main() {
    if (bokeh_maxSize <= 1.0) {
        out0 = texelFetch(pass0_input, texelUnder(pass0_input, texcoord), 0);
        out1 = out0;
        return;
    }
    vec4 g1 = gatherLine(texcoord, vec2(0.8660254, -0.5));
    vec4 g2 = gatherLine(texcoord, vec2(-0.8660254, -0.5));
    out1 = g1;
    out0 = (g1 + g2) / 2.0;
}
