#version 430

// The distance-field city: one fragment program run with different pass
// indices. GEOMETRY marches the field and fills the G-buffer, DEFERRED lights
// the G-buffer, BOOST writes a coarse cone-traced depth estimate.

in vec2 vp;

layout (location=0) out vec4 out_colorDepth;
layout (location=1) out vec4 out_normalMetallic;
layout (location=2) out vec4 out_emissiveRoughness;
layout (location=3) out vec4 outClearcoatnormalClearcoat;

layout (binding=0) uniform sampler2D Font;
layout (binding=1) uniform sampler2D gbuffer_colorDepth;
layout (binding=2) uniform sampler2D gbuffer_normalMetallic;
layout (binding=3) uniform sampler2D gbuffer_emissiveRoughness;
layout (binding=4) uniform sampler2D inClearcoatnormalClearcoat;

layout (location=0) uniform float time;
layout (location=1000) uniform vec2 pixelSize;
layout (location=1013) uniform int frameno;
layout (location=1001) uniform float lightprobeAcquisition;

layout (location=1) uniform vec3 cam_pos = vec3(1, 1, 1);
layout (location=2) uniform vec3 cam_dir = vec3(0, 0, -1);
layout (location=3) uniform vec3 cam_up = vec3(0, 1, 0);
layout (location=4) uniform float cam_fov = 60.0;
layout (location=777) uniform vec2 clipwindow_corner1 = vec2(0, 0);
layout (location=778) uniform vec2 clipwindow_corner2 = vec2(1, 1);
layout (location=1023) uniform float deferredPassIndexFloat = 0;
layout (location=892) uniform vec3 fontplane_pos = vec3(0, 0, 0);
layout (location=893) uniform float fontplane_rot = 0;
layout (location=894) uniform float fontplane_scale = 1;
layout (location=896) uniform vec3 fontplane_color = vec3(0, 0, 0);
layout (location=897) uniform float fontplane_enabled = 0;
layout (location=24) uniform float main_debug_mode = 0;
layout (location=32) uniform float main_debug_syncOverlay = 0.0;
layout (location=19) uniform float main_env_airClarity = 10;
layout (location=27) uniform vec3 main_env_fogColor = vec3(0.05, 0.1, 0.15);
layout (location=29) uniform float main_env_cubemapRoughness = 0.3;
layout (location=30) uniform vec3 main_env_cubemapMultiplier = vec3(1, 1, 1);
layout (location=34) uniform float main_env_useSkydome = 0.0;
layout (location=53) uniform float main_marcher_groundplane = 0.0;
layout (location=10) uniform float main_marcher_numSteps = 80;
layout (location=11) uniform float main_marcher_drawDistance = 10000;
layout (location=12) uniform float main_marcher_nearSphere = 0;
layout (location=13) uniform float main_marcher_stepsizeFactor = 1;
layout (location=14) uniform float main_marcher_SORomega = 1;
layout (location=15) uniform float main_marcher_errorSmoothingIterations = 3;
layout (location=25) uniform float main_marcher_maxError = 10.0;
layout (location=42) uniform float main_marcher_groundplaneOnly = 0;
layout (location=43) uniform float main_marcher_boostSteps = 96;
layout (location=44) uniform float main_marcher_orthoPerspective = 0;
layout (location=45) uniform float main_marcher_orthoFovDistance = 100;
layout (location=50) uniform vec3 main_shading_IBLmultiplier = vec3(1, 1, 1);
layout (location=51) uniform float main_shading_lightprobeRadius = 1000;
layout (location=18) uniform float main_shading_edgeRoughnessFake = 5;
layout (location=26) uniform float main_shading_normalRadius = 1.0;
layout (location=38) uniform float main_shading_useSurfaceNormals = 1.0;
layout (location=39) uniform float main_shading_doTemporalAA = 1;
layout (location=40) uniform float main_shading_strengthTemporalAA = 1;
layout (location=35) uniform float main_shading_decreaseGrazingRoughness = 1.0;
layout (location=1010) uniform float main_shading_ssao_Falloff = 2;
layout (location=1011) uniform float main_shading_ssao_Strength = 0.95;
layout (location=570) uniform float nebula_enable = 0.0;
layout (location=571) uniform float nebula_randseed = 0.0;
layout (location=572) uniform float nebula_frequency = 1.0;
layout (location=573) uniform float nebula_colorSpread = 0.2;
layout (location=574) uniform vec3 nebula_ColorA = vec3(0.077, 0, 0);
layout (location=575) uniform vec3 nebula_ColorB = vec3(0, 0.040, 0);
layout (location=576) uniform vec3 nebula_ColorC = vec3(0, 0, 0.083);
layout (location=650) uniform vec3 skymodel_A = vec3(0.82, 0.82, 0.7);
layout (location=651) uniform vec3 skymodel_B = vec3(0.78, 0.75, 0.52);
layout (location=652) uniform vec3 skymodel_C = vec3(0.6, 0.55, 0.1);
layout (location=653) uniform vec3 skymodel_D = vec3(0.7, 0.45, 0.47);
layout (location=654) uniform vec3 skymodel_E = vec3(0.2, 0.3, 0.95);
layout (location=655) uniform vec3 skymodel_F = vec3(0.522, 0.520, 0.498);
layout (location=656) uniform vec3 skymodel_G = vec3(0.250, 0.142, 0.033);
layout (location=657) uniform vec3 skymodel_H = vec3(0.4, 0.07, 0.08);
layout (location=658) uniform vec3 skymodel_I = vec3(0.684, 0.682, 0.673);
layout (location=659) uniform vec3 skymodel_multiplier = vec3(1, 1, 1);
layout (location=665) uniform float skymodel_cloudStrength = 1;
layout (location=660) uniform float sun_south = 0;
layout (location=661) uniform float sun_tilt = -0.5;
layout (location=662) uniform float sun_period = 0.8;
layout (location=663) uniform vec3 sun_color = vec3(1, 1, 1);
layout (location=664) uniform float sun_strength = 800;
layout (location=667) uniform float sun_sizeDegrees = 0.5;
layout (location=200) uniform float test_roughness = 0.3;
layout (location=201) uniform vec3 test_colorA = vec3(0.2, 0.2, 0.2);
layout (location=202) uniform vec3 test_LightColor = vec3(300, 300, 300);
layout (location=203) uniform float test_LightRainbow = 0;
layout (location=204) uniform vec4 test_params = vec4(0.5, 0.5, 0.5, 0.5);
layout (location=205) uniform vec3 test_floorColor = vec3(0.1, 0.1, 0.1);
layout (location=206) uniform float test_floorMetallic = 0.0;
layout (location=207) uniform float test_floorRoughness = 0.6;
layout (location=208) uniform float test_floorBump = 0.1;
layout (location=209) uniform float test_tubeLength = 12;
layout (location=210) uniform float test_tubeRadius = 0.5;

#include "prelude.glsl"
#include "cells.glsl"
#include "noise.glsl"
#include "rgb2hsv.glsl"

// ---------------------------------------------------------------------------
// Passes and shared state

const int BOOST = 1;
const int GEOMETRY = 2;
const int DEFERRED = 5;

int deferredPassIndex = 0;

struct MaterialDef {
    int i;
    vec3 color;
    vec3 pos;
    float scale;
    vec4 params;
};

struct Material {
    vec3 color;
    float metallic;
    float roughness;
    vec3 emission;
    float clearcoat;
    float height;
};

struct MaterialConditions {
    vec3 pos;
    vec3 n;
    vec3 v;
    float pixelsize;
};

struct Trace {
    float dist;
    float error;
};

float nearestDistance = 10000000.0;
bool globalEvalMaterial = false;
MaterialDef nearestMaterialDef = MaterialDef(0, vec3(1), vec3(0), 1.0, vec4(0));
Material material = Material(vec3(1), 0.0, 0.3, vec3(0), 0.0, 0.0);
MaterialConditions materialConditions = MaterialConditions(vec3(0), vec3(1), vec3(1), 1.0);
vec3 globalSunDir = vec3(0, 0, 1);

// ---------------------------------------------------------------------------
// Domain helpers

float lengthSqr(vec3 x) { return dot(x, x); }

float fBox(vec3 p, vec3 b) {
    vec3 d = abs(p) - b;
    return length(max(d, vec3(0))) + vmax(min(d, vec3(0)));
}

float pMod1(inout float p, float size) {
    float h = size * 0.5;
    float c = floor((p + h) / size);
    p = mod(p + h, size) - h;
    return c;
}

float pModInterval1(inout float p, float size, float start, float stop) {
    float h = size * 0.5;
    float c = floor((p + h) / size);
    p = mod(p + h, size) - h;
    if (c > stop) {
        p += size * (c - stop);
        c = stop;
    }
    if (c < start) {
        p += size * (c - start);
        c = start;
    }
    return c;
}

vec2 pModMirror2(inout vec2 p, vec2 size) {
    vec2 c = pMod2(p, size);
    p *= mod(c, vec2(2)) * 2.0 - vec2(1);
    return c;
}

vec3 pMod3(inout vec3 p, vec3 size) {
    vec3 c = floor((p + size * 0.5) / size);
    p = mod(p + size * 0.5, size) - size * 0.5;
    return c;
}

float hardstep(float a, float b, float x) { return saturate((x - a) / (b - a)); }

// A zero vector stays zero instead of turning into NaN.
vec3 normalizeOrZero(vec3 x) {
    float l = length(x);
    return l > 0.0 ? x / l : vec3(0);
}

// acos of a value that rounding pushed just past ±1 would be NaN.
float acosClamped(float x) { return acos(clamp(x, -1.0, 1.0)); }

// ---------------------------------------------------------------------------
// Sky and environment

vec3 computeSunDir() {
    vec3 s = vec3(-1, 0, 0);
    R(s.xy, sun_period);
    R(s.zy, sun_tilt);
    R(s.xz, sun_south);
    return s;
}

vec3 hosek3(float theta, float gamma) {
    vec3 A = skymodel_A - 2.0;
    vec3 B = skymodel_B - 1.0;
    vec3 C = 2.0 * skymodel_C - 1.0;
    vec3 D = 2.0 * skymodel_D;
    vec3 E = 3.0 * skymodel_E - 3.0;
    vec3 F = skymodel_F;
    vec3 G = skymodel_G;
    vec3 H = 3.0 * (1.0 - skymodel_H);
    vec3 I = skymodel_I;
    float cosGamma = cos(gamma);
    float cosTheta = cos(theta);
    vec3 chi = (1.0 + cosGamma * cosGamma) / pow(1.0 + H * H - 2.0 * H * cosGamma, vec3(1.5));
    vec3 value = (1.0 + A * exp(B / (cosTheta + 0.01)))
               * (C + D * exp(E * gamma) + F * cosGamma * cosGamma + G * chi + I * sqrt(cosTheta));
    return max(value, vec3(0));
}

vec3 env_hosek(vec3 d, vec3 s) {
    float theta = acosClamped(d.y);
    float x = 3.14159 * 0.5 - theta;
    // Below the horizon the sky repeats the band just above it.
    const float eps = 0.1;
    if (x < eps) x = eps * eps / (2.0 * eps - x);
    theta = 3.14159 * 0.5 - x;
    float gamma = acosClamped(dot(d, s));
    return pow(hosek3(theta, gamma) * skymodel_multiplier, vec3(2.2));
}

vec3 renderSky(vec3 d) {
    globalSunDir = normalize(computeSunDir());
    return env_hosek(d, globalSunDir);
}

vec3 envsun(vec3 d) {
    globalSunDir = normalize(computeSunDir());
    float angularRadius = sun_sizeDegrees / 180.0 * 3.1415 * 0.5;
    if (acosClamped(dot(normalize(d), globalSunDir)) < angularRadius) return sun_color * sun_strength * 100.0;
    return vec3(0);
}

vec3 renderRealSkyWithClouds(vec3 d) {
    vec3 sky = env_hosek(d, globalSunDir);
    if (abs(skymodel_cloudStrength) > 0.001) {
        vec3 w = d + skymodel_cloudStrength * 0.2 * fpn(d * 3.0 / (1.01 - cos(d.y)));
        w = normalize(w);
        w += skymodel_cloudStrength * 1.5 * fpn(w / (1.01 - cos(d.y)));
        w = normalize(w);
        vec3 clouds = env_hosek(w, globalSunDir);
        // Below the horizon the blend would take a power of a negative
        // number; there is no cloud layer there.
        float blend = d.y > 0.0 ? pow(max(1.0 - d.y, 0.0), 0.1) * pow(d.y, 0.4) : 0.0;
        sky = 0.1 * sky + 0.9 * mix(sky, clouds, max(0.0, blend));
    }
    return sky + envsun(d);
}

vec3 renderSpace(vec3 d) {
    d = d * nebula_frequency + nebula_randseed;
    vec3 q = 1.5 * d;
    q += 0.03 * fpn(q * 200.0);
    q += 0.2 * fpn(q * 40.0);
    q += fpn(d * 10.0);
    float a = pow(max(0.5 + 0.5 * fpn(q * (12.0 + nebula_colorSpread)), 0.0), 2.5) * 1.9;
    float b = square(0.5 + 0.5 * fpn(q * 12.0)) * 1.55;
    float c = 1.2 * pow(max(0.5 + 0.5 * fpn(q * (12.0 - nebula_colorSpread)), 0.0), 0.8);
    float m = 0.5 + 0.5 * fpn(q * 5.0);
    a = pow(max(a, 0.0), 3.2) * m;
    b = pow(max(b, 0.0), 3.2) * m;
    c = pow(max(c, 0.0), 3.2) * m;
    return a * nebula_ColorA + b * nebula_ColorB + c * nebula_ColorC;
}

vec3 sceneSkydome(vec3 d) {
    globalSunDir = normalize(computeSunDir());
    if (nebula_enable < 0.5) return renderRealSkyWithClouds(d);
    return renderSpace(d);
}

vec3 sampleLightprobe(vec3 d, float roughness) {
    if (d.y >= 0.0) return renderSky(d);
    return vec3(0);
}

// ---------------------------------------------------------------------------
// Field evaluation

void minMat(float dist, MaterialDef record) {
    if (dist < nearestDistance) {
        nearestDistance = dist;
        if (globalEvalMaterial) nearestMaterialDef = record;
    }
}

void sceneSDF(vec3 p) {
    if (lightprobeAcquisition < 0.5) {
        vec3 q = p - vec3(0, 22, 0);
        q.x = abs(q.x) - 38.0;
        minMat(fCapsule(q.xzy, test_tubeRadius, test_tubeLength / 2.0),
               MaterialDef(23, vec3(100, 30, 1) * 20.0, p, 1.0, vec4(0)));
    }

    p.z += 35.0;

    {
        vec3 q = p;
        vec2 c = pModMirror2(q.xz, vec2(37, 70));
        float houseLength = abs(c.x) <= 1.0 ? 20.0 : 30.0;
        float house = fBox(q - vec3(0, 10, 40), vec3(7, 20, houseLength));
        vec3 w = q + vec3(0, -1.4, 0.5);
        pMod3(w, vec3(3, 3, 4.5));
        house = max(house, -fBox(w, vec3(1.3, 1.2, 1.3)));
        minMat(house, MaterialDef(7, test_colorA, p * 2.0, 1.0, test_params));
    }

    {
        vec3 q = p;
        q.z -= 35.0;
        q.x = abs(q.x);
        float block = min(fBox(q - vec3(6, 0, 0), vec3(10, 22, 30)), fBox(q - vec3(6, 11, 0), vec3(6, 22, 25)));
        pModInterval1(q.z, 5.0, -5.0, 5.0);
        block = min(block, fBox(q - vec3(18, 5, 0), vec3(1, 10, 1)));
        block = min(block, fBox(q - vec3(12, 15, 0), vec3(1, 20, 1)));
        minMat(block, MaterialDef(7, test_colorA, p, 1.0, test_params));
    }
}

float F(vec3 p, bool doEvalMaterial, bool evaluateGradient) {
    nearestDistance = 10000000.0;
    globalEvalMaterial = doEvalMaterial;
    sceneSDF(p);
    return nearestDistance;
}

float f(vec3 p) { return F(p, false, false); }
float fGradient(vec3 p) { return F(p, false, true); }
float fMaterial(vec3 p) { return F(p, true, false); }

// ---------------------------------------------------------------------------
// Analytic surfaces: the ground plane and the font plane

MaterialDef sceneGroundplaneMaterial(vec3 p) {
    vec3 color = test_floorColor;
    if (length(p.xz) < 50.0) p.xz = vec2(45.0 * atan(p.z, p.x), length(p.xz) - 45.0);
    if (abs(p.z) < 5.0) color *= 0.3;
    float dashX = p.x;
    pMod1(dashX, 10.0);
    if (dashX > 2.0 && abs(p.z) < 0.3) color = vec3(0.5);
    return MaterialDef(0, color, p, 1.0, vec4(test_floorMetallic, test_floorRoughness, test_floorBump, 0));
}

float raytraceFontPlane(vec3 o, vec3 d, out vec3 n) {
    n = vec3(0);
    if (fontplane_enabled < 0.5) return INFINITY;
    o -= fontplane_pos;
    R(o.xz, fontplane_rot);
    R(d.xz, fontplane_rot);
    float s = o.z / d.z;
    vec3 h = o - s * d;
    vec2 tc = h.xy / fontplane_scale;
    // Sampled before the per-pixel tests so that the implicit level of detail
    // sees neighbouring pixels.
    float ink = texture(Font, tc).r;
    if (s > 0.0) return INFINITY;
    if (ink > 0.5 && all(greaterThan(tc, vec2(0))) && all(lessThan(tc, vec2(1)))) {
        n = vec3(cos(fontplane_rot), sin(fontplane_rot), 0);
        return -o.z / d.z;
    }
    return INFINITY;
}

float sceneRaytrace(vec3 o, vec3 d, out vec3 n) { return raytraceFontPlane(o, d, n); }

MaterialDef raytraceFontPlaneMaterial(vec3 p) {
    vec3 q = p - fontplane_pos;
    R(q.xz, fontplane_rot);
    return MaterialDef(0, fontplane_color, q, 1.0, vec4(0));
}

MaterialDef sceneRaytraceMaterial(vec3 p) { return raytraceFontPlaneMaterial(p); }

// ---------------------------------------------------------------------------
// Marching

Trace sphereTrace(vec3 o, vec3 d, int numSteps, float pixelRadius, bool forceHit, float maxTrace, float nearSphere) {
    float omega = main_marcher_SORomega;
    bool overRelax = omega > 1.0;
    float t = nearSphere;
    Trace candidate = Trace(nearSphere, INFINITY);
    float previousRadius = 0.0;
    float stepLength = 0.0;
    for (int i = 0; i < numSteps; ++i) {
        float signedRadius = f(o + d * t);
        float radius = abs(signedRadius);
        bool failed = false;
        if (overRelax) {
            failed = radius + previousRadius < stepLength;
            if (failed) {
                stepLength -= omega * stepLength;
                omega = 1.0;
            } else {
                // Before the first step the growth is unbounded; the clamp
                // turns it into the full over-relaxation factor.
                float growth = stepLength != 0.0 ? max((radius - previousRadius) / stepLength, 0.0)
                                                 : main_marcher_SORomega;
                omega = clamp(growth + omega, 1.0, main_marcher_SORomega);
                stepLength = signedRadius * omega;
            }
        } else {
            stepLength = signedRadius;
        }
        previousRadius = radius;
        float error = radius / t;
        if (!failed && error < candidate.error) candidate = Trace(t, error);
        if ((!failed && error < pixelRadius) || t > main_marcher_drawDistance) break;
        t += stepLength * main_marcher_stepsizeFactor;
        if (t >= maxTrace) return Trace(maxTrace, 0.0);
        if (t > main_marcher_drawDistance) {
            candidate = Trace(main_marcher_drawDistance, 0.0);
            break;
        }
    }
    if (candidate.error > pixelRadius * main_marcher_maxError)
        return Trace(min(main_marcher_drawDistance, maxTrace), 0.0);
    return candidate;
}

void smoothErrorAlongDirection(vec3 o, vec3 d, float dirSign, float pixelRadius, inout vec3 p, inout float error) {
    for (int i = 0; float(i) < main_marcher_errorSmoothingIterations; ++i) {
        p -= dirSign * d * (error - f(p));
        error = pixelRadius * dirSign * distance(o, p);
    }
}

vec3 gradient(vec3 p, float e) {
    vec2 k = vec2(e, 0);
    return vec3(fGradient(p + k.xyy) - fGradient(p - k.xyy),
                fGradient(p + k.yxy) - fGradient(p - k.yxy),
                fGradient(p + k.yyx) - fGradient(p - k.yyx));
}

void quadraticPQ(float tanPhiSqr, float radiusSqr, float t, out float pHalf, out float q) {
    float rho = 1.0 / (tanPhiSqr + 1.0);
    pHalf = t * tanPhiSqr * rho;
    q = t * pHalf - radiusSqr * rho;
}

vec2 coneTrace(vec3 o, vec3 d, float tmin, float tmax, float tanPhiSqr, int numIterations) {
    float t = tmin;
    float radius = f(o + d * t);
    float radiusSign = radius < 0.0 ? -1.0 : 1.0;
    float pHalf, q;
    quadraticPQ(tanPhiSqr, radius * radius, t, pHalf, q);
    float deltaPlus = sqrt(pHalf * pHalf - q) - pHalf;
    for (int i = 0; i < numIterations; ++i) {
        float nextRadius = max(radiusSign * f(o + d * (t + radius)), 0.0);
        quadraticPQ(tanPhiSqr, nextRadius * nextRadius, t + radius, pHalf, q);
        float D = pHalf * pHalf - q;
        float nextDeltaMinus = sqrt(D) + pHalf;
        float nextDeltaPlus = sqrt(D) - pHalf;
        if (D <= 0.0 || radius >= nextDeltaMinus + deltaPlus || t > tmax) break;
        deltaPlus = nextDeltaPlus;
        t += radius;
        radius = nextRadius;
    }
    t += deltaPlus;
    t = min(tmax, t);
    return vec2(t, deltaPlus);
}

float boost(vec3 o, vec3 canonicalD, vec3 d, vec2 sc) {
    float pixelRadius = pixelSize.y;
    vec2 su = sc + pixelRadius * (sc.x < sc.y ? vec2(1, -1) : vec2(-1, 1));
    vec2 sv = sc + pixelRadius * (-sc.x < sc.y ? vec2(-1, -1) : vec2(1, 1));
    vec2 neighbour = abs(su.x - su.y) < abs(sv.x + sv.y) ? su : sv;
    float sinPhiSqr = lengthSqr(cross(canonicalD, normalize(vec3(neighbour, -1.0 / tan(cam_fov * PI / 360.0)))));
    float tanPhiSqr = sinPhiSqr / (1.0 - sinPhiSqr);
    return coneTrace(o, d, 0.001, main_marcher_drawDistance, tanPhiSqr, int(main_marcher_boostSteps)).x;
}

vec3 CalculateSurfaceNormal(vec3 position, vec3 normal, float height, out float gradientLength) {
    vec3 dpdx = dFdx(position);
    vec3 dpdy = dFdy(position);
    float dhdx = dFdx(height);
    float dhdy = dFdy(height);
    vec3 r1 = cross(dpdy, normal);
    vec3 r2 = cross(normal, dpdx);
    vec3 g = (r1 * dhdx + r2 * dhdy) / dot(dpdx, r1);
    gradientLength = length(g);
    vec3 n = normalize(normal - g);
    if (dot(n, normal) < acos(TAU / 8.0)) n = 0.5 * (normal + normalize(n - normal * dot(n, normal)));
    return n;
}

// ---------------------------------------------------------------------------
// Materials

vec3 noise3f3(vec3 p) {
    ivec3 ip = ivec3(floor(p));
    float r = float(noise1i(ip.x + ip.y * 57 + ip.z * 113));
    return vec3(r / 1073741824.0 - 0.5, mod(r / 1073741.0, 1.0) - 0.5, mod(r / 23456.0, 1.0) - 0.5);
}

vec3 voronoiOffset(vec3 cell) { return noise3f3(cell) * 1.3; }

vec4 voronoiDistance(vec3 p, float g) {
    vec3 q = p;
    vec3 cell = pMod3(q, vec3(g));
    float closest = 1000.0;
    float second = 1001.0;
    vec3 closestCell = cell;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            for (int z = -1; z <= 1; ++z) {
                vec3 c = cell + vec3(x, y, z);
                vec3 feature = c * g + voronoiOffset(c) * g * 0.5;
                float dist = distance(feature, p);
                if (dist < closest) {
                    second = closest;
                    closest = dist;
                    closestCell = c;
                } else if (dist < second) {
                    second = dist;
                }
            }
        }
    }
    return vec4(closestCell, (second - closest) / (g * 0.5));
}

vec3 fusion(float x) {
    float t = saturate(x);
    return saturate(vec3(sqrt(t), t * t * t, max(sin(PI * 1.75 * t), pow(t, 12.0))));
}

vec3 fusionHDR(float x) {
    float t = saturate(x);
    return fusion(sqrt(t)) * (0.5 + 2.0 * t);
}

Material genericMaterial(MaterialDef m) {
    vec3 p = m.pos * m.scale;
    vec4 k = m.params;
    Material r;
    r.color = mix(m.color, vec3(0.5), saturate(k.w));
    r.metallic = k.x;
    r.roughness = k.y;
    r.emission = max(0.0, k.w - 1.0) * m.color;
    r.clearcoat = 0.0;
    r.height = fpn(p * 200.0) * k.z * 0.01;
    return r;
}

Material stoneMaterial(MaterialDef m) {
    vec3 p0 = m.pos * m.scale * 10.0;
    vec3 p = p0 + fpn(p0 * 23.0) * 0.2;
    p += fpn(p * 5.0);

    vec4 v = voronoiDistance(p, 0.5);
    float crack = (smoothstep(-0.1, 0.3, v.w) - 0.7) * smoothstep(-0.1, 0.5, fpn(p0 * 39.0));

    float height = -square(1.0 - crack) * 0.5;
    vec3 color = vec3(0.5 * clamp(height + 2.0, 0.0, 1.0) * (0.5 + 0.5 * fpn(p * 12.0)));
    height += fpn((p0 + p) / 2.0 * 95.0);

    vec3 n = materialConditions.n;
    vec3 worldPos = materialConditions.pos * m.scale;
    float streaks = max(0.0, fpn(p0 * vec3(60, 3, 60))) * length(n.zx);
    color = mix(color, vec3(0.09, 0.04, 0.01), smoothstep(0.0, 0.7, streaks));

    float level = length(n.zx);
    float wn = fpn(worldPos * vec3(20, 1, 20));
    float water = (1.0 - level) * (0.4 + 0.5 * wn) + level * 0.6 * wn;
    water += smoothstep(0.0, 1.0, fpn(p0 * vec3(40, 2, 40))) * level * 2.0;
    water += (smoothstep(-1.0, 0.1, n.y) - 0.5) * 0.5;
    water += m.params.z * 0.1 - 0.5;

    float wetness = smoothstep(0.0, 0.03, water);
    float dampness = smoothstep(-0.1, 0.0, water);
    Material r;
    r.clearcoat = smoothstep(0.01, 0.03, water);
    r.color = color * (1.0 - 0.5 * wetness) * (1.0 - 0.5 * dampness);
    r.metallic = 0.0;
    r.roughness = 0.6 + wetness - 0.25 * dampness;
    r.emission = vec3(0);
    r.height = height * 0.002 / m.scale;
    return r;
}

Material emissiveMaterial(MaterialDef m) {
    return Material(vec3(0), 1.0, 1.0, m.color, 0.0, 0.0);
}

Material sceneMaterialDef(MaterialDef m) {
    if (m.i == 0) return genericMaterial(m);
    if (m.i == 7) return stoneMaterial(m);
    if (m.i == 23) return emissiveMaterial(m);
    return Material(vec3(1), 0.0, 0.3, vec3(0), 0.0, 0.0);
}

// ---------------------------------------------------------------------------
// Lighting

float F_Schlick(float f0, float f90, float u) { return f0 + (f90 - f0) * pow(1.0 - u, 5.0); }

float Fr_DisneyDiffuse(float NdotV, float NdotL, float LdotH, float r) {
    float bias = mix(0.0, 0.5, r);
    float factor = mix(1.0, 1.0 / 1.51, r);
    float fd90 = bias + 2.0 * LdotH * LdotH * r;
    return F_Schlick(1.0, fd90, NdotL) * F_Schlick(1.0, fd90, NdotV) * factor;
}

float D_GGX(float NdotH, float alpha) {
    float a2 = alpha * alpha;
    float f = (NdotH * a2 - NdotH) * NdotH + 1.0;
    return a2 / (f * f);
}

float V_Schlick(float NdotL, float NdotV, float alpha) {
    float k = alpha * 0.5;
    return 0.25 / (((1.0 - k) * NdotL + k) * ((1.0 - k) * NdotV + k));
}

float diffuseIntegral(vec3 n, vec3 a, vec3 d, float t) {
    float m = length(a + t * d);
    float dd = dot(d, d);
    float ld = sqrt(dd);
    return m * dot(n, d) / dd
         + log(ld * m + t * dd + dot(a, d)) * dot(cross(cross(d, a), d), n) / (ld * ld * ld);
}

vec2 envBRDFApprox(float roughness, float dotNV) {
    const vec4 c0 = vec4(-1, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1, 0.0425, 1.04, -0.04);
    vec4 r = roughness * c0 + c1;
    float a = min(r.x * r.x, exp2(-9.28 * dotNV)) * r.x + r.y;
    return vec2(-1.04, 1.04) * a + r.zw;
}

vec3 getSpecularDominantDirIBL(vec3 n, vec3 R, float roughness) {
    float s = saturate(1.0 - roughness);
    return mix(n, R, s * (sqrt(s) + roughness));
}

vec3 computeIBL(vec3 n, vec3 v, vec3 specularColor, float roughness, float F0) {
    roughness = saturate(roughness);
    vec3 R = reflect(-v, n);
    float dotNV = saturate(dot(n, v));
    float F90 = saturate(50.0 * F0);
    vec3 result = vec3(0);
    if (vmax(specularColor) > 0.001) {
        vec2 AB = envBRDFApprox(roughness, dotNV);
        vec3 lookup = getSpecularDominantDirIBL(n, R, roughness);
        result = sampleLightprobe(lookup, roughness) * (F0 * specularColor * AB.x + F90 * AB.y);
    }
    return result * main_shading_IBLmultiplier;
}

// The reflectance shared by every light: L points from the surface to the
// light's representative point, sizeSum is the light's length plus radius.
// The specular part is returned already scaled by the light's energy factor.
vec3 lightResponse(vec3 n, vec3 v, vec3 L, float sizeSum, vec3 albedo, vec3 specularColor, float roughness,
                   float alpha, float f0, float specularEnergy) {
    vec3 l = normalize(L);
    float k = length(L) / sizeSum;
    vec3 h = normalize(v + l);
    float dotNV = saturate(dot(n, v));
    float dotNL = saturate(dot(n, l));
    float dotNH = saturate(dot(n, h));
    float dotVH = saturate(dot(v, h));
    float F = F_Schlick(f0, saturate(50.0 * f0), dotVH);
    float V = V_Schlick(dotNL, dotNV, alpha);
    float D = D_GGX(dotNH, alpha);
    vec3 specular = F * V * D * specularColor;
    vec3 diffuse = albedo * mix(1.0, Fr_DisneyDiffuse(dotNV, dotNL, dot(l, h), roughness), hardstep(4.0, 6.0, k));
    return diffuse + specular * specularEnergy;
}

// Moves L to the point of a sphere of the given radius nearest to the mirror
// line r and returns the specular energy factor of that sphere.
float sphereLight(inout vec3 L, vec3 r, float radius, float inv, float alpha) {
    vec3 c = dot(L, r) * r - L;
    float cl = length(c);
    // On the mirror line itself the centre already is the nearest point.
    if (cl > 0.0) L += c * saturate(radius / cl);
    return square(saturate(alpha / saturate(saturate(radius * inv) * 0.5 + alpha)));
}

vec3 brdf_TubeLight(vec3 p, vec3 n, vec3 v, vec3 reflected, vec3 albedo, vec3 specularColor, float roughness,
                    float f0, vec3 position, vec3 direction, float radius, float len, vec3 color, float intensity) {
    vec3 L = position - p;
    float distSqr = dot(L, L);
    float dist = sqrt(distSqr);
    float inv = 1.0 / dist;
    vec3 r = normalize(reflect(v, n));
    vec3 l = L * inv;
    float NdotL = saturate(dot(n, l));
    roughness = clamp(roughness, 0.07, 1.0);
    float alpha = roughness * roughness;
    float attenuation = 1.0;
    float specularEnergy = 1.0;

    if (len > 0.0) {
        vec3 u = direction * len;
        vec3 A = L - 0.5 * u;
        vec3 B = L + 0.5 * u;
        float ru = dot(r, u);
        float t = saturate(dot(A, ru * r - u) / (len * len - ru * ru));
        L = u * t + A;
        specularEnergy *= saturate(alpha / saturate(saturate(len * inv) * 0.5 + alpha));
        float tc = saturate(dot(n, -A) / dot(n, u));
        float tMin = dot(n, A) > 0.0 ? 0.0 : tc;
        float tMax = dot(n, B) > 0.0 ? 1.0 : tc;
        NdotL = saturate(diffuseIntegral(n, A, u, tMax) - diffuseIntegral(n, A, u, tMin));
        attenuation = 1.0 / ((length(A) * length(B) + dot(A, B)) * 0.5 + 1.0);
    }
    if (radius > 0.0) {
        specularEnergy *= sphereLight(L, r, radius, inv, alpha);
        if (len <= 0.0) attenuation = 1.0 / square(dist / radius + 1.0);
    }
    if (radius <= 0.0 && len <= 0.0) attenuation = 1.0 / distSqr;

    vec3 response = lightResponse(n, v, L, len + radius, albedo, specularColor, roughness, alpha, f0, specularEnergy);
    return response * intensity * attenuation * NdotL * color / PI;
}

vec3 brdf_DirectionalLight(vec3 p, vec3 n, vec3 v, vec3 reflected, vec3 albedo, vec3 specularColor,
                           float roughness, float f0, vec3 direction, float radius, vec3 color, float intensity) {
    vec3 L = direction;
    vec3 r = normalize(reflect(v, n));
    float NdotL = saturate(dot(n, direction));
    roughness = clamp(roughness, 0.07, 1.0);
    float alpha = roughness * roughness;
    float specularEnergy = sphereLight(L, r, radius, 1.0, alpha);
    vec3 response = lightResponse(n, v, L, radius, albedo, specularColor, roughness, alpha, f0, specularEnergy);
    return response * intensity * NdotL * color / PI;
}

vec3 sceneLights(vec3 p, vec3 n, vec3 v, vec3 reflected, vec3 albedo, vec3 specularColor, float roughness, float F0) {
    vec3 sum = brdf_DirectionalLight(p, n, v, reflected, albedo, specularColor, roughness, F0,
                                     normalize(computeSunDir()), 0.003, sun_color, sun_strength);
    for (int i = 0; i < 10; ++i) {
        float a = float(i) / 10.0 * TAU;
        vec3 position = vec3(0, 5, 0) + vec3(sin(a), 0, cos(a)) * 10.0;
        vec3 c = vec3(sin(a) + 1.0, sin(a + TAU / 3.0) + 1.0, sin(a + 2.0 * TAU / 3.0) + 1.0) / 2.0 + 0.01;
        c = c * c * 2500.0;
        if (test_LightRainbow < 0.5) c = test_LightColor;
        sum += brdf_TubeLight(p, n, v, reflected, albedo, specularColor, roughness, F0,
                              position, vec3(1, 1, 1), 0.5, 0.0, c, 1.0);
    }
    sum += brdf_TubeLight(p, n, v, reflected, albedo, specularColor, roughness, F0, vec3(28, 12, 0), vec3(0, 0, 1),
                          test_tubeRadius, test_tubeLength, vec3(1000, 300, 50), 1.0) * 20.0;
    sum += brdf_TubeLight(p, n, v, reflected, albedo, specularColor, roughness, F0, vec3(-28, 12, 0), vec3(0, 0, 1),
                          test_tubeRadius, test_tubeLength, vec3(1000, 300, 50), 1.0) * 20.0;
    return sum;
}

void shade(vec3 p, vec3 n, vec3 geometricNormal, vec3 v, vec3 color, float metallic, float roughness,
           vec3 emission, float clearcoat, float occlusion, float specularMultiplier,
           out vec3 direct, out vec3 environment) {
    float dotNV = saturate(dot(n, v));
    if (main_shading_decreaseGrazingRoughness > 0.0) {
        float g = pow(1.0 - dotNV, 4.0);
        roughness = mix(roughness, min(roughness, 1.0 - g), 0.5);
        roughness = 0.5 * roughness + 0.5 * pow(roughness, 1.0 + g);
    }
    float F0 = metallic;
    metallic = smoothstep(0.3, 1.0, metallic);
    vec3 albedo = color * square(1.0 - metallic);
    vec3 specularColor = mix(vec3(1.0 - pow(metallic, 0.15)), color, metallic);
    environment = computeIBL(n, v, specularColor, roughness, F0);
    direct = sceneLights(p, n, v, reflect(-v, n), albedo, specularColor, roughness, F0) + emission;
}

// ---------------------------------------------------------------------------
// Passes

// Per-frame sampling offset in -1..1 on both axes.
vec2 modifiedHammersley(uint i, uint N) {
    uint j = (i * 0x6c978965u) % N;
    return vec2(float(j) / float(N), float(bitfieldReverse(j)) * 2.3283064365386963e-10) * 2.0 - 1.0;
}

// Writes the perspective depth that a rasterised mesh at this view depth
// would get, so meshes and the field depth-test against each other.
void writeDepth(float depth) {
    const float near = 0.01;
    const float far = 10000.0;
    float A = -(far + near) / (far - near);
    float B = -2.0 * far * near / (far - near);
    gl_FragDepth = 0.5 * (-A * depth + B) / depth + 0.5;
}

void geometryPass(vec3 o, vec3 d, float pixelRadius) {
    out_colorDepth = vec4(0);
    int numSteps = int(main_marcher_numSteps);
    float nearSphere = main_marcher_nearSphere;
    nearSphere = 0.001;

    float tGround = INFINITY;
    if (d.y < 0.0) {
        tGround = (o.y - main_marcher_groundplane) / -d.y;
        nearSphere = min(0.001, tGround);
    }

    nearestMaterialDef = MaterialDef(0, vec3(1), vec3(0), 1.0, vec4(0));

    vec3 planeNormal;
    float tPlane = sceneRaytrace(o, d, planeNormal);

    Trace tr = sphereTrace(o, d, numSteps, pixelRadius, false, min(tPlane, tGround), nearSphere);
    if (main_marcher_groundplaneOnly > 0.0) tr = Trace(tGround, 0.0);

    float t = tr.dist;
    // Only rays going down can meet the ground, whatever the limits say.
    bool groundHit = d.y < 0.0 && abs(t - tGround) / t < 0.0001;
    bool planeHit = tPlane < 0.9 * INFINITY && t >= 0.999 * tPlane;
    if (planeHit) t = tPlane;

    if (!(t < main_marcher_drawDistance)) {
        out_colorDepth = vec4(0, 0, 0, main_marcher_drawDistance);
        writeDepth(main_marcher_drawDistance);
        return;
    }

    vec3 p = o + d * t;
    float tBeforeRefining = t;
    vec3 n;
    float gradientError = 0.0;
    if (groundHit) {
        n = vec3(0, 1, 0);
    } else if (planeHit) {
        n = planeNormal;
    } else {
        float error = tr.error;
        smoothErrorAlongDirection(o, d, 1.0, pixelRadius, p, error);
        t = distance(o, p);
        float e = max(0.0001, max(abs(error * 0.1), tBeforeRefining * pixelRadius * main_shading_normalRadius));
        n = gradient(p, e);
        gradientError = length(n) - 2.0 * e;
        n = length(n) > 0.5 * e ? normalize(n) : vec3(1, 0, 0);
        fMaterial(p);
    }

    float normalFailure = max(length(dFdx(n)), length(dFdy(n)));
    normalFailure = max(normalFailure,
                        max(length(dFdx(nearestMaterialDef.pos)), length(dFdy(nearestMaterialDef.pos))) / t);
    normalFailure *= normalFailure;

    materialConditions = MaterialConditions(p, n, -d, tBeforeRefining * pixelRadius);
    if (groundHit) nearestMaterialDef = sceneGroundplaneMaterial(p);
    if (planeHit) nearestMaterialDef = sceneRaytraceMaterial(p);
    material = sceneMaterialDef(nearestMaterialDef);

    vec3 shadingNormal = materialConditions.n;
    if (main_shading_useSurfaceNormals > 0.0 && max(abs(dFdx(t)), abs(dFdy(t))) / t <= 0.05) {
        float height = material.height * sqrt(max(0.0, dot(-n, d)));
        float surfaceGradientLength;
        vec3 bent = CalculateSurfaceNormal(p, n, height, surfaceGradientLength);
        bent = normalize(mix(bent, n, pow(normalFailure, 0.6)));
        shadingNormal = isDegenerate(dot(bent, bent)) ? n : bent;
    }

    float facing = dot(shadingNormal, d);
    if (facing > 0.0) shadingNormal = normalize(shadingNormal - d * facing * 1.01);
    if (isDegenerate(shadingNormal) || abs(length(shadingNormal) - 1.0) >= 0.1) shadingNormal = vec3(0, 0, 1);

    material.roughness = max(material.roughness, saturate(abs(gradientError) * main_shading_edgeRoughnessFake) * 0.7);
    material.metallic = clamp(material.metallic, 0.0, 1.0);

    out_colorDepth = vec4(material.color, t);
    out_normalMetallic = vec4(shadingNormal, material.metallic);
    out_emissiveRoughness = vec4(material.emission, material.roughness);
    outClearcoatnormalClearcoat = vec4(n, material.clearcoat);
    writeDepth(dot(p - cam_pos, cam_dir));
}

// Returns false when the fragment is finished without the final guard.
bool deferredPass(vec3 o, vec3 d, ivec2 pixel) {
    out_colorDepth = vec4(0);
    vec4 colorDepth = texelFetch(gbuffer_colorDepth, pixel, 0);
    vec4 normalMetallic = texelFetch(gbuffer_normalMetallic, pixel, 0);
    vec4 emissiveRoughness = texelFetch(gbuffer_emissiveRoughness, pixel, 0);
    vec4 clearcoatNormal = texelFetch(inClearcoatnormalClearcoat, pixel, 0);
    float storedDistance = colorDepth.a;

    if ((main_debug_mode >= 2.0 && main_debug_mode <= 4.0) || main_debug_mode == 9.0) {
        out_colorDepth = colorDepth;
        return false;
    }
    if (int(main_debug_mode) == 8) {
        vec3 bands = fusionHDR(log2(1.0 + storedDistance / main_marcher_drawDistance))
                   * square(1.0 + 0.5 * sin(storedDistance * TAU * 10.0));
        out_colorDepth = vec4(bands, 0);
        return false;
    }

    bool preLit = clearcoatNormal.a < 0.0;
    vec3 direct = vec3(0);
    vec3 environment = vec3(0);
    if (preLit) {
        out_colorDepth = colorDepth;
        direct = emissiveRoughness.rgb;
        environment = clearcoatNormal.rgb;
    }
    out_colorDepth.a = storedDistance;

    if (storedDistance < 0.999 * main_marcher_drawDistance) {
        vec3 p = o + d * storedDistance;
        vec3 n = normalize(normalMetallic.xyz);
        if (!preLit) {
            shade(p, n, normalize(clearcoatNormal.xyz), -d, colorDepth.rgb, normalMetallic.a, emissiveRoughness.a,
                  emissiveRoughness.rgb, clearcoatNormal.a, 1.0, 1.0, direct, environment);
        }
        out_colorDepth.rgb = direct + environment;
        out_normalMetallic = vec4(environment, 0);
    } else {
        out_normalMetallic = vec4(0);
        if (main_env_useSkydome > 0.0)
            out_colorDepth.rgb = sceneSkydome(d);
        else
            out_colorDepth.rgb = sampleLightprobe(d, main_env_cubemapRoughness) * main_env_cubemapMultiplier;
    }

    float fogFactor = exp(-storedDistance * pow(0.3, main_env_airClarity));
    vec3 fogColor = main_env_useSkydome > 0.5 ? renderSky(d) : main_env_fogColor;
    out_colorDepth.rgb = mix(fogColor, out_colorDepth.rgb, fogFactor);
    return true;
}

void runPass() {
    vec2 resolution = 1.0 / pixelSize;
    vec2 sc = vp * vec2(resolution.x / resolution.y, 1.0);
    if (main_shading_doTemporalAA > 0.0 && deferredPassIndex != BOOST)
        sc += modifiedHammersley(uint(frameno), 64u) / resolution.y;
    ivec2 pixel = ivec2((vp * 0.5 + 0.5) / pixelSize);

    vec2 c = 0.5 * (vp + 1.0);
    if (c.x < clipwindow_corner1.x || c.y < clipwindow_corner1.y || c.x > clipwindow_corner2.x
        || c.y > clipwindow_corner2.y)
        discard;

    // Camera: u, v, w come straight from the camera node, which keeps them
    // orthonormal.
    vec3 u = cross(cam_dir, cam_up);
    vec3 v = cam_up;
    vec3 w = -cam_dir;
    float tanHalfFov = tan(0.5 * 3.1415 * cam_fov / 180.0);
    float pixelRadius = tanHalfFov / resolution.y;

    vec3 canonicalD = normalize(vec3(sc, -1.0 / tan(cam_fov * PI / 360.0)));
    vec3 d = normalize(mat3(u, v, w) * canonicalD);

    float orthoScale = 0.5 * tanHalfFov * main_marcher_orthoFovDistance;
    vec3 orthoOrigin = cam_pos + orthoScale * sc.x * normalizeOrZero(u) + orthoScale * sc.y * normalizeOrZero(v);
    float k = main_marcher_orthoPerspective;
    vec3 o = mix(cam_pos, orthoOrigin, k);
    canonicalD = mix(canonicalD, vec3(0, 0, -1), saturate(k));
    d = mix(d, normalizeOrZero(cam_dir), saturate(k));

    if (deferredPassIndex == BOOST) {
        out_colorDepth = vec4(0, 0, 0, boost(o, canonicalD, d, sc));
        return;
    }

    if (deferredPassIndex == GEOMETRY) {
        geometryPass(o, d, pixelRadius);
    } else if (deferredPassIndex == DEFERRED) {
        if (!deferredPass(o, d, pixel)) return;
    } else {
        out_colorDepth = vec4(0);
        return;
    }

    if (isDegenerate(out_colorDepth) || any(lessThan(out_colorDepth, vec4(0)))) out_colorDepth.rgb = vec3(0);
}

void main() {
    deferredPassIndex = int(deferredPassIndexFloat);
    runPass();
}
