#version 430
// Temporal anti-aliasing: reprojects each pixel into the previous frame,
// clips the history into the neighbourhood's colour range and blends a small
// share of the new colour into it, all in the Karis-compressed space.
layout (binding=0) uniform sampler2D inColorDepth;
layout (binding=1) uniform sampler2D inHistory;
layout (location=0) uniform int frameno;
layout (location=1) uniform vec3 cam_pos = vec3(1.0, 1.0, 1.0);
layout (location=2) uniform vec3 cam_dir = vec3(0.0, 0.0, -1.0);
layout (location=3) uniform vec3 cam_up = vec3(0.0, 1.0, 0.0);
layout (location=10) uniform float cam_fov = 60.0;
layout (location=11) uniform vec3 prevCam_pos = vec3(1.0, 1.0, 1.0);
layout (location=12) uniform vec3 prevCam_dir = vec3(0.0, 0.0, -1.0);
layout (location=13) uniform vec3 prevCam_up = vec3(0.0, 1.0, 0.0);
layout (location=15) uniform float strengthTemporalAA = 1.0;
layout (location=1000) uniform vec2 pixelSize;

in vec2 texcoord;
layout (location=0) out vec4 outResult;
layout (location=1) out vec4 outHistory;

#include "prelude.glsl"
#include "luma.glsl"
#include "nearest_distance.glsl"

vec3 karisMapping(vec3 c) { return c / (1.0 + getLumaPerceptional(c)); }
vec3 reverseKarisMapping(vec3 c) { return c / (1.0 - getLumaPerceptional(c)); }

vec2 modifiedHammersley(uint i, uint N) {
    uint j = (i * 0x6c978965u) % N;
    return vec2(float(j) / float(N), float(bitfieldReverse(j)) * exp2(-32.0)) * 2.0 - 1.0 + float(1u / N);
}

// Parameter at which the line p + t d enters the box [bmin, bmax].
float box(vec3 p, vec3 d, vec3 bmin, vec3 bmax) {
    vec3 ol = bmin / d - p / d;
    vec3 oh = bmax / d - p / d;
    vec3 l = min(ol, oh);
    // Along an axis the line does not move on, p lies inside the box's slab
    // (d is the way to a point inside), so that axis sets no bound; the
    // division above gives NaN there.
    l = mix(l, vec3(-INFINITY), equal(d, vec3(0.0)));
    return vmax(l);
}

const ivec2 taaSampleOffsets[9] = ivec2[9](
    ivec2(-1, -1), ivec2(0, -1), ivec2(1, -1),
    ivec2(-1, 0), ivec2(0, 0), ivec2(1, 0),
    ivec2(-1, 1), ivec2(0, 1), ivec2(1, 1));

void main() {
    vec2 tc = texcoord;
    vec2 resolution = 1.0 / pixelSize;

    vec3 u = cross(cam_dir, cam_up);
    vec3 v = cam_up;
    vec3 w = -cam_dir;
    vec3 pu = cross(prevCam_dir, prevCam_up);
    vec3 pv = prevCam_up;
    vec3 pw = -prevCam_dir;

    vec2 jitter = modifiedHammersley(uint(frameno), 64u) * strengthTemporalAA;

    vec2 velocityOffset;
    float depth = nearestDistance(inColorDepth, tc, pixelSize, velocityOffset);
    vec2 sc = ((tc + velocityOffset) * 2.0 - 1.0) * vec2(resolution.x / resolution.y, 1.0);

    float k = tan(cam_fov * PI / 360.0);
    vec3 p = mat3(u, v, w) * (depth * normalize(vec3(sc.x * k, sc.y * k, -1.0))) + cam_pos;
    vec3 e = transpose(mat3(pu, pv, pw)) * (p - prevCam_pos);
    vec2 psc = e.xy / k / (-e.z);

    vec2 sv = sc - psc;
    // A point on the previous camera's plane has no previous screen
    // position; treat it as unmoved rather than poisoning the pixel.
    if (isDegenerate(sv)) sv = vec2(0.0);
    vec2 ptc = tc - 0.5 * sv * vec2(resolution.y / resolution.x, 1.0);
    float velocity = length(sv);
    float historyBlur = clamp((abs(sv.x) + abs(sv.y)) * 10.0, 0.0, 1.0);
    bool offScreen = any(lessThan(ptc, vec2(0.0))) || any(greaterThan(ptc, vec2(1.0)));
    ptc = clamp(ptc, 0.0, 1.0);

    // A near-box filter over the neighbourhood; the jitter moves only the
    // weights, not the fetches.
    vec3 samples[9];
    vec3 filtered = vec3(0.0);
    float weights = 0.0;
    for (int i = 0; i < 9; ++i) {
        vec2 s = (vec2(taaSampleOffsets[i]) + jitter) * 0.875;
        float weight = float(int(-2.217 * 12102203.0 * dot(s, s) + 1064866805.0));
        samples[i] = karisMapping(textureLod(inColorDepth, tc + vec2(taaSampleOffsets[i]) * pixelSize, 0.0).rgb);
        filtered += weight * samples[i];
        weights += weight;
    }
    filtered /= weights;

    vec3 lowPlus = min(min(min(samples[1], samples[3]), min(samples[4], samples[5])), samples[7]);
    vec3 highPlus = max(max(max(samples[1], samples[3]), max(samples[4], samples[5])), samples[7]);
    vec3 low = 0.5 * min(min(min(samples[0], samples[2]), min(samples[6], samples[8])), lowPlus) + 0.5 * lowPlus;
    vec3 high = 0.5 * max(max(max(samples[0], samples[2]), max(samples[6], samples[8])), highPlus) + 0.5 * highPlus;

    vec4 h = textureLod(inHistory, ptc, 0.0);
    vec3 hc = karisMapping(h.rgb);
    float hv = h.a;
    float lumaHistory = getLumaPerceptional(hc);
    float lumaDelta = getLumaPerceptional(high) - getLumaPerceptional(low);

    float a = clamp(box(hc, filtered - hc, min(filtered, low), max(filtered, high)), 0.0, 1.0);
    hc = mix(hc, filtered, a);

    filtered = mix(filtered, samples[4], clamp(historyBlur * 0.5 + 1.0 / (1.0 + 128.0 * lumaDelta), 0.0, 1.0));

    float historyAmount = 0.125 + 0.125 * historyBlur;
    float historyFactor = lumaHistory * historyAmount * (1.0 + 8.0 * historyBlur * historyAmount);
    // A black history in a flat neighbourhood has nothing to weigh against;
    // 0 / 0 would poison the pixel, so it takes the smallest share instead.
    float lumaSum = lumaHistory + lumaDelta;
    float blendNew = lumaSum > 0.0 ? saturate(historyFactor / lumaSum) : 0.0;
    float velocityDelta = abs(hv - velocity) / max(1.0, max(hv, velocity));
    blendNew = clamp(blendNew, 0.125 * velocityDelta, 0.5);

    vec4 newHistory = offScreen ? vec4(filtered, 0.0) : vec4(mix(hc, filtered, blendNew), max(0.5 * hv, 2.0 * velocity));

    vec3 colour = mix(samples[4], newHistory.rgb, strengthTemporalAA);
    outResult = vec4(reverseKarisMapping(colour), depth);
    outHistory = vec4(outResult.rgb, newHistory.a);
    if (isDegenerate(outHistory)) outHistory = vec4(0.0);
    if (isDegenerate(outResult.rgb)) outResult.rgb = vec3(0.0);
}
