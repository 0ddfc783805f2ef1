#version 430
// One level of the bloom pyramid: a separable 17-tap Gaussian, horizontal
// while stepping down from the level above, vertical within the level.
layout (binding=0) uniform sampler2D inColor;
layout (location=0) uniform float t;
layout (location=750) uniform int level = 0;
layout (location=751) uniform int pass = 0;
layout (location=1000) uniform vec2 pixelSize;

in vec2 texcoord;
in vec2 vp;
layout (location=0) out vec4 outColor;

#include "prelude.glsl"
#include "luma.glsl"

// Keeps single very bright pixels from dominating the full-resolution taps.
float karisWeight(vec3 c) { return 1.0 / (1.0 + getLumaPerceptional(c)); }

void main() {
    int sampleLevel = max(level - 1 + pass, 0);
    vec2 direction = pass == 0 ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    float sigma = 8.0 * (0.15 + 0.15 * saturate(float(level)));

    vec3 sum = vec3(0.0);
    float weights = 0.0;
    for (int i = -8; i <= 8; ++i) {
        vec2 position = texcoord + direction * float(i) * pixelSize;
        float weight = exp(-float(i * i) / (2.0 * sigma * sigma));
        vec3 colour = textureLod(inColor, position, float(sampleLevel)).rgb;
        if (sampleLevel == 0) weight *= karisWeight(colour);
        sum += weight * colour;
        weights += weight;
    }
    outColor = vec4(sum / weights, 1.0);
}
