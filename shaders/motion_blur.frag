#version 430
// Smears the picture along the screen motion the camera caused since the
// previous frame; the scene is taken as static.
layout (binding=0) uniform sampler2D inColorDepth;
layout (location=0) uniform float time;
layout (location=1) uniform vec3 cam_pos = vec3(1.0, 1.0, 1.0);
layout (location=2) uniform vec3 cam_dir = vec3(0.0, 0.0, -1.0);
layout (location=3) uniform vec3 cam_up = vec3(0.0, 1.0, 0.0);
layout (location=4) uniform float cam_fov = 60.0;
layout (location=11) uniform vec3 prevCam_pos = vec3(1.0, 1.0, 1.0);
layout (location=12) uniform vec3 prevCam_dir = vec3(0.0, 0.0, -1.0);
layout (location=13) uniform vec3 prevCam_up = vec3(0.0, 1.0, 0.0);
layout (location=20) uniform float motionBlurShutter = 1.0;
layout (location=991) uniform float debugMode = 0.0;
layout (location=1000) uniform vec2 pixelSize;

in vec2 texcoord;
layout (location=0) out vec4 out0;

#include "prelude.glsl"
#include "nearest_distance.glsl"

void main() {
    vec2 tc = texcoord;
    if (motionBlurShutter == 0.0 || debugMode >= 1.0) {
        out0 = texture(inColorDepth, tc);
        return;
    }
    vec2 resolution = 1.0 / pixelSize;

    vec2 offset;
    float depth = nearestDistance(inColorDepth, tc, pixelSize, offset);
    // The vertical axis is mirrored; the previous point below comes out in
    // the same mirrored convention, so their difference is the motion.
    vec2 sc = ((tc + offset) * 2.0 - 1.0) * vec2(resolution.x / resolution.y, -1.0);

    vec3 u = -cross(cam_dir, cam_up);
    vec3 v = cam_up;
    vec3 w = cam_dir;
    float k = tan(cam_fov * 3.1415926 / 360.0);
    vec3 p = mat3(u, v, w) * (depth * normalize(vec3(sc.x * k, sc.y * k, -1.0))) - cam_pos;

    vec3 pu = -cross(prevCam_dir, prevCam_up);
    vec3 pv = prevCam_up;
    vec3 pw = prevCam_dir;
    vec3 e = transpose(mat3(pu, pv, pw)) * (p + prevCam_pos);
    vec2 psc = e.xy / k / (-e.z);

    vec2 sv = 0.5 * (sc - psc);
    // A point on the previous camera's plane (or at distance 0 from an
    // unmoved camera) has no previous screen position; leave it unsmeared.
    if (isDegenerate(sv)) sv = vec2(0.0);
    float velocity = length(sv * resolution);
    if (velocity > 100.0) sv = sv / velocity * 100.0;
    vec2 ptc = tc - sv * vec2(resolution.y / resolution.x, -1.0);

    vec4 sum = vec4(0.0);
    for (float i = 0.0; i < 1.0; i += 1.0 / 10.0) {
        float bias = 0.5 + i + 0.05;
        sum += textureLod(inColorDepth, mix(tc, ptc, (1.0 - bias) * motionBlurShutter), 0.0);
    }
    out0 = sum / 10.0;
}
