#version 430
// Writes the mesh into the scene's G-buffer, with the same depth the scene's
// geometry pass writes.
layout (location=1) uniform vec3 cam_pos = vec3(1.0, 1.0, 1.0);
layout (location=2) uniform vec3 cam_dir = vec3(0.0, 0.0, -1.0);
layout (location=20) uniform float main_debug_mode = 0.0;
layout (location=101) uniform vec3 mesh_albedoColor = vec3(1.0, 1.0, 1.0);
layout (location=106) uniform float mesh_metallic = 1.0;
layout (location=107) uniform float mesh_roughness = 1.0;
layout (location=112) uniform vec3 mesh_emissiveColor = vec3(1.0, 1.0, 1.0);

// A texture layer over the albedo; index -1 (always, in the show) means none.
layout (binding=0) uniform sampler2DArray textures;
layout (location=120) uniform float mesh_textureIndex = -1.0;
layout (location=121) uniform vec2 mesh_texturePosition = vec2(0.0, 0.0);
layout (location=122) uniform float mesh_textureRotation = 0.0;
layout (location=123) uniform float mesh_textureZoom = 1.0;

in vec3 effectiveNormal;
in vec2 effectiveUv;
in vec3 positionES;
in vec3 positionObjectSpace;
in float viewDistance;

layout (location=0) out vec4 outColorDepth;
layout (location=1) out vec4 outNormalMetallic;
layout (location=2) out vec4 outEmissiveRoughness;
layout (location=3) out vec4 outClearcoatnormalClearcoat;

#include "prelude.glsl"

void main() {
    const float near = 0.01;
    const float far = 10000.0;
    float depth = dot(positionES - cam_pos, cam_dir);
    float A = -(far + near) / (far - near);
    float B = -2.0 * far * near / (far - near);
    gl_FragDepth = 0.5 * (-A * depth + B) / depth + 0.5;

    vec3 albedo = vec3(mesh_albedoColor.x);
    if (mesh_textureIndex >= 0.0) {
        vec2 uv = (effectiveUv - mesh_texturePosition) * mesh_textureZoom;
        R(uv, mesh_textureRotation);
        albedo *= texture(textures, vec3(uv, mesh_textureIndex)).rgb;
    }

    // Opposite vertex normals can interpolate to zero length; such a pixel
    // faces the same way as a vertex without a normal.
    vec3 normal = dot(effectiveNormal, effectiveNormal) > 0.0 ? normalize(effectiveNormal) : vec3(0.0, 0.0, 1.0);
    outColorDepth = vec4(albedo, viewDistance);
    outNormalMetallic = vec4(normal, 1.0);
    outEmissiveRoughness = vec4(mesh_emissiveColor, mesh_roughness);
    outClearcoatnormalClearcoat = vec4(normal, 0.0);
}
