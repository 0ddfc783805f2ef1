// Definitions shared by most stages; the build pastes this text in place of
// the line that asks for it.
const float PI = 3.14159265;
const float TAU = 2.0 * PI;
const float PHI = sqrt(5.0) * 0.5 + 0.5;

float saturate(float x) { return clamp(x, 0.0, 1.0); }
vec2 saturate(vec2 x) { return clamp(x, 0.0, 1.0); }
vec3 saturate(vec3 x) { return clamp(x, 0.0, 1.0); }
vec4 saturate(vec4 x) { return clamp(x, 0.0, 1.0); }

// Zero counts as positive, so a product with sgn never collapses to 0.
float sgn(float x) { return x < 0.0 ? -1.0 : 1.0; }
vec2 sgn(vec2 v) { return vec2(v.x < 0.0 ? -1.0 : 1.0, v.y < 0.0 ? -1.0 : 1.0); }

float square(float x) { return x * x; }
vec2 square(vec2 x) { return x * x; }
vec3 square(vec3 x) { return x * x; }

float vmax(vec2 v) { return max(v.x, v.y); }
float vmax(vec3 v) { return max(max(v.x, v.y), v.z); }
float vmax(vec4 v) { return max(max(v.x, v.y), max(v.z, v.w)); }
float vmin(vec2 v) { return min(v.x, v.y); }
float vmin(vec3 v) { return min(min(v.x, v.y), v.z); }
float vmin(vec4 v) { return min(min(v.x, v.y), min(v.z, v.w)); }

// Capsule around the y axis: radius r, half-length c.
float fCapsule(vec3 p, float r, float c) {
    if (abs(p.y) < c) return length(p.xz) - r;
    return length(vec3(p.x, abs(p.y) - c, p.z)) - r;
}

float fLineSegment(vec3 p, vec3 a, vec3 b) {
    vec3 ab = b - a;
    float lengthSquared = dot(ab, ab);
    // A segment of zero length is its start point; dividing would give NaN.
    float t = lengthSquared > 0.0 ? clamp(dot(p - a, ab) / lengthSquared, 0.0, 1.0) : 0.0;
    return length(ab * t + a - p);
}

float fCapsule(vec3 p, vec3 a, vec3 b, float r) { return fLineSegment(p, a, b) - r; }

// Cubic B-spline weights for the fraction v.
vec4 cubicI(float v) {
    vec4 n = vec4(1.0, 2.0, 3.0, 4.0) - v;
    vec4 s = n * n * n;
    float x = s.x;
    float y = s.y - 4.0 * s.x;
    float z = s.z - 4.0 * s.y + 6.0 * s.x;
    float w = 6.0 - x - y - z;
    return vec4(x, y, z, w) * (1.0 / 6.0);
}

// Bicubic B-spline filtering from four bilinear fetches: where to fetch
// (x0, x1, y0, y1) and how to blend the four results.
void bicubicTaps(vec2 size, vec2 uv, out vec4 o, out vec2 blend) {
    vec2 texel = clamp(uv, 0.0, 1.0) * size - 0.5;
    vec2 f = fract(texel);
    vec2 b = texel - f;
    vec4 wx = cubicI(f.x);
    vec4 wy = cubicI(f.y);
    vec4 c = vec4(b.x - 0.5, b.x + 1.5, b.y - 0.5, b.y + 1.5);
    vec4 s = vec4(wx.x + wx.y, wx.z + wx.w, wy.x + wy.y, wy.z + wy.w);
    o = (c + vec4(wx.y, wx.w, wy.y, wy.w) / s) / size.xxyy;
    blend = vec2(s.x / (s.x + s.y), s.z / (s.z + s.w));
}

vec4 textureBicubic(sampler2D tex, vec2 uv, float lod) {
    vec4 o;
    vec2 blend;
    bicubicTaps(vec2(textureSize(tex, int(lod))), uv, o, blend);
    vec4 f1 = textureLod(tex, clamp(o.xz, 0.0, 1.0), lod);
    vec4 f2 = textureLod(tex, clamp(o.yz, 0.0, 1.0), lod);
    vec4 f3 = textureLod(tex, clamp(o.xw, 0.0, 1.0), lod);
    vec4 f4 = textureLod(tex, clamp(o.yw, 0.0, 1.0), lod);
    return mix(mix(f4, f3, blend.x), mix(f2, f1, blend.x), blend.y);
}

vec4 textureBicubic(sampler2D tex, vec2 uv) {
    vec4 o;
    vec2 blend;
    bicubicTaps(vec2(textureSize(tex, 0)), uv, o, blend);
    vec4 f1 = texture(tex, clamp(o.xz, 0.0, 1.0));
    vec4 f2 = texture(tex, clamp(o.yz, 0.0, 1.0));
    vec4 f3 = texture(tex, clamp(o.xw, 0.0, 1.0));
    vec4 f4 = texture(tex, clamp(o.yw, 0.0, 1.0));
    return mix(mix(f4, f3, blend.x), mix(f2, f1, blend.x), blend.y);
}

bool isDegenerate(float x) { return isinf(x) || isnan(x); }
bool isDegenerate(vec2 x) { return any(isinf(x)) || any(isnan(x)); }
bool isDegenerate(vec3 x) { return any(isinf(x)) || any(isnan(x)); }
bool isDegenerate(vec4 x) { return any(isinf(x)) || any(isnan(x)); }

const float INFINITY = 99999999.0;

#include "rotation.glsl"

void R45(inout vec2 p) { p = 0.7071 * p + 0.7071 * vec2(p.y, -p.x); }

const vec3 perceptionalLumaCoeff = vec3(0.2126, 0.7152, 0.0722);
