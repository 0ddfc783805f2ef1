#version 430
// Adds the eight blurred levels onto the picture, each with its weight and a
// hue that cycles with the level.
layout (binding=0) uniform sampler2D in_raw;
layout (binding=1) uniform sampler2D in_glow;
layout (location=202) uniform float bloom_amount = 0.1;
layout (location=204) uniform float bloom_shape = 0.0;
layout (location=205) uniform float bloom_color = 0.2;
layout (location=100) uniform int frameIndex;

in vec2 texcoord;
layout (location=0) out vec4 out0;

#include "prelude.glsl"

void main() {
    vec4 raw = texture(in_raw, texcoord);
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    for (int i = 0; i < 8; ++i) {
        float weight = pow(float(i + 1), bloom_shape);
        float x = 2.0 * float(i);
        vec3 tint = vec3(1.0) + bloom_color * vec3(sin(x), sin(x + TAU / 3.0), sin(x - TAU / 3.0));
        sum += textureLod(in_glow, texcoord, float(i)).rgb * weight * tint;
        weights += weight;
    }
    out0 = vec4(raw.rgb + bloom_amount * (sum / weights), raw.a);
}
