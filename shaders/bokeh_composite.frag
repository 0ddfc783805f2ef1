#version 430
// Second bokeh pass: gathers once more along the left diagonal and straight
// up, normalises by the summed circles of confusion and adds the particles.
layout (binding=0) uniform sampler2D input0;
layout (binding=1) uniform sampler2D input1;
layout (binding=2) uniform sampler2D particles;

in vec2 texcoord;
layout (location=0) out vec4 out0;

#include "bokeh_uniforms.glsl"
#include "rotation.glsl"

// Returns the weighted sum itself; the caller normalises.
vec4 gatherLine(sampler2D tex, vec2 sc, vec2 d) {
    vec4 sum = vec4(0.0);
    float n = 0.0;
    for (float i = 0.5; i < bokeh_maxSize; i += 1.0) {
        vec2 pc = sc + d * bokeh_radius * i * pixelSize;
        vec4 tap = texture(tex, pc);
        float c = tap.a;
        float contrib = reach(c, i);
        if (i > 0.5) {
            float avg = sum.a / n;
            if (!(avg / bokeh_fudgefactor <= c && c <= bokeh_fudgefactor * avg)) contrib = 0.0;
        }
        if (i + 1.0 > c) contrib *= 2.0;
        sum += contrib * tap;
        n += contrib;
    }
    return sum;
}

void main() {
    vec2 sc = gl_FragCoord.xy * pixelSize;
    vec4 base = texelFetch(input0, texelUnder(input0, texcoord), 0);
    vec4 particle = abs(texture(particles, texcoord));
    if (bokeh_maxSize > 1.0) {
        vec4 a = gatherLine(input1, sc, vec2(-0.8660254, -0.5));
        vec4 b = gatherLine(input0, sc, vec2(0.0, 1.0));
        vec4 c = 0.5 * a + b;
        // Nothing gathered (an input without circles of confusion) keeps the
        // pixel's own colour instead of 0 / 0.
        if (c.a != 0.0) base.rgb = c.rgb / c.a;
    }
    out0 = vec4(base.rgb + particle.rgb, base.a);
}
