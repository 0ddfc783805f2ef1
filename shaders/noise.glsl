// Value noise and integer hashes shared by the procedural stages; needs R
// from the prelude.

// Smooth value noise in -1..1.
float pn(vec3 p) {
    vec3 i = floor(p);
    vec4 a = dot(i, vec3(1.0, 57.0, 21.0)) + vec4(0.0, 57.0, 21.0, 78.0);
    vec3 f = cos((p - i) * acos(-1.0)) * (-0.5) + 0.5;
    a = mix(sin(cos(a) * a), sin(cos(1.0 + a) * (1.0 + a)), f.x);
    a.xy = mix(a.xz, a.yw, f.y);
    return mix(a.x, a.y, f.z);
}

// Three octaves of pn, each turned and reordered against the last.
float fpn(vec3 p) {
    float scale = 0.06125;
    float weight = 0.5;
    float sum = 0.0;
    for (int octave = 0; octave < 3; ++octave) {
        sum += pn(p * scale) * weight;
        scale *= 2.0;
        weight *= 0.5;
        vec2 xy = p.xy;
        R(xy, 1.0);
        p.xy = xy;
        p = octave == 0 ? p.xzy : p.zxy;
    }
    return sum * 1.142857;
}

// Integer hash; GLSL integer arithmetic wraps, which the hash relies on.
int noise1i(int n) {
    n = (n << 13) ^ n;
    return (n * (n * n * 15731 + 789221) + 1376312589) & 0x7fffffff;
}

// A value in -0.5..1.5, constant over each unit cell.
float noise3f(vec3 p) {
    ivec3 ip = ivec3(floor(p));
    return float(noise1i(ip.x + ip.y * 57 + ip.z * 113)) / 1073741824.0 - 0.5;
}
