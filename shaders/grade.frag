#version 430
// Final grade: film weave, filmic tone curve, flicker, scratches, dust,
// grain, vignette, lift/gamma/gain with zone saturation, a two-colour tint,
// gamma 2.2 and dither. Everything that moves follows the frame counter.
layout (binding=0) uniform sampler2D in0;
layout (location=100) uniform int frameIndex;
layout (location=807) uniform float vignette_offset = 0.;
layout (location=808) uniform float vignette_exponent = 0.;
layout (location=809) uniform float noiseAmount = 0.;
layout (location=900) uniform vec3 cg_global_lift = vec3(1.0, 1.0, 1.0);
layout (location=901) uniform vec3 cg_global_gamma = vec3(1.0, 1.0, 1.0);
layout (location=902) uniform vec3 cg_global_gain = vec3(1.0, 1.0, 1.0);
layout (location=903) uniform float cg_global_saturation = 1.0;
layout (location=904) uniform float cg_global_vibrance = 0.0;
layout (location=905) uniform float cg_global_exposure = 1.0;
layout (location=992) uniform float cg_global_liftSaturation = 1.;
layout (location=993) uniform float cg_global_gammaSaturation = 1.;
layout (location=994) uniform float cg_global_gainSaturation = 1.;
layout (location=929) uniform vec3 cg_overlay_A = vec3(1.0, 1.0, 1.0);
layout (location=930) uniform vec3 cg_overlay_B = vec3(1.0, 1.0, 1.0);
layout (location=931) uniform float cg_overlay_angle = 0.0;
layout (location=932) uniform float cg_overlay_strength = 0.0;
layout (location=933) uniform float filmflicker_speed = 1.;
layout (location=934) uniform float filmflicker_strength = 0.;
layout (location=935) uniform float filmdirt_strength = 0.;
layout (location=936) uniform vec3 filmdirt_scale = vec3(1.0, 1.0, 1.0);

in vec2 texcoord;
layout (location=0) out vec4 out0;

#include "prelude.glsl"
#include "noise.glsl"
#include "rgb2hsv.glsl"

vec3 uncharted2Curve(vec3 x) {
    return (x * (0.15 * x + 0.16 * 0.4) + 0.025) / (x * (0.15 * x + 0.4) + 0.25) - 0.025 / 0.25;
}

// Normalised so that 8 maps to 1.
vec3 Uncharted2ToneMapping(vec3 x) { return uncharted2Curve(x) / uncharted2Curve(vec3(8.0)); }

float vignette(vec2 sc, float offset, float exponent) {
    vec2 q = abs((sc - 0.5) * 2.0 * offset);
    return max(0.0, 1.0 - pow(q.x, exponent) - pow(q.y, exponent));
}

float nrand(vec2 n) { return fract(sin(dot(n, vec2(12.9898, 78.233))) * 43758.5453); }

float n2rand(vec2 n) {
    float t = fract(float(frameIndex) / 60.0);
    return 0.5 * (nrand(n + 0.07 * t) + nrand(n + 0.11 * t));
}

// Saturation weighted by zone: shadows, mid-tones and highlights each have
// their own factor.
vec3 saturateColors(vec3 c, float s) {
    float luma = dot(perceptionalLumaCoeff, c);
    float zones = cg_global_liftSaturation * clamp(1.0 - 2.0 * luma, 0.0, 1.0)
                + cg_global_gammaSaturation * clamp(1.0 - 2.0 * abs(0.5 - luma), 0.0, 1.0)
                + cg_global_gainSaturation * clamp(2.0 * luma - 1.0, 0.0, 1.0);
    return luma + s * zones * (c - luma);
}

vec3 colorcorrect(vec3 c) {
    vec3 lift = (cg_global_lift - 1.0) * 0.2;
    vec3 g = cg_global_gain * c;
    return saturateColors(pow(clamp(g + lift * (1.0 - g), 0.0, 1.0), 1.0 / cg_global_gamma), cg_global_saturation);
}

vec3 colorOverlay(vec3 c) {
    c = clamp(c, 0.000001, 0.9999);
    float gradient = clamp(dot(vec2(cos(cg_overlay_angle), sin(cg_overlay_angle)), texcoord * 2.0 - 1.0) * sign(cg_overlay_strength), -1.0, 1.0);
    vec3 gradientColor = mix(cg_overlay_A, cg_overlay_B, 0.5 + 0.5 * gradient);
    return mix(c, pow(c, 1.0 / gradientColor), abs(cg_overlay_strength));
}

void main() {
    float f = float(frameIndex);

    // Film-gate weave.
    vec2 tc = texcoord;
    tc.x += 0.002 * tanh(3.0 * pn(vec3(0.02 * f)));
    tc.y += (0.3 + tc.x) * 0.001 * pn(vec3(0.1 * f));

    vec3 colour = Uncharted2ToneMapping(max(vec3(0.0), texture(in0, tc).rgb));

    colour *= 1.0 + filmflicker_strength * pn(vec3(f * filmflicker_speed));

    // Scratches running down the film.
    float lines = pow(clamp(pn(vec3(filmdirt_scale.x * tc.x, filmdirt_scale.y * tc.y - f * filmdirt_scale.z, 0.0)), 0.0, 1.0), 20.0);
    lines = smoothstep(0.0, 1.0, lines);
    colour *= 1.0 - filmdirt_strength * lines;

    // Dust.
    float dirt = pn(30.0 * vec3(f, tc.x, tc.y));
    R(tc, f);
    dirt += pn(28.0 * vec3(f, tc.x, tc.y));
    colour *= 1.0 - pow(clamp(0.5 * dirt, 0.0, 1.0), 20.0);

    // Grain.
    float n = noise3f(vec3(texcoord.x, texcoord.y, f) * 10000.0);
    colour = colour * (1.0 + 0.08 * n * noiseAmount) + 0.003 * n * noiseAmount;

    colour *= vignette(texcoord, vignette_offset, pow(20.0, vignette_exponent));
    colour *= 0.5 + 0.5 * vignette(texcoord, vignette_offset, pow(20.0, 0.4));

    colour = colorcorrect(saturate(colour));
    colour = colorOverlay(colour);
    colour = pow(colour, vec3(1.0 / 2.2));
    colour += 1.4 * (n2rand(texcoord) - 1.0 + 0.5 * saturate(2.0 * colour * 64.0)) / 64.0;
    out0 = vec4(colour, 1.0);
}
