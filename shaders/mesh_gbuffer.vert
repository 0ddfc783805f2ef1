#version 430
// Places the mesh in the world and projects it with the scene's camera.
layout (location=0) in vec3 vertex_pos;
layout (location=1) in vec3 vertex_normal;
layout (location=2) in vec2 vertex_uv;
layout (location=3) in ivec4 vertex_bones;
layout (location=4) in vec4 vertex_weights;

layout (location=0) uniform float t;
layout (location=1) uniform vec3 cam_pos = vec3(1.0, 1.0, 1.0);
layout (location=2) uniform vec3 cam_dir = vec3(0.0, 0.0, -1.0);
layout (location=3) uniform vec3 cam_up = vec3(0.0, 1.0, 0.0);
layout (location=10) uniform float cam_fov = 60.0;
layout (location=100) uniform int frameno;
layout (location=666) uniform vec3 mesh_pos = vec3(0.0, 0.0, 0.0);
layout (location=667) uniform float mesh_scale = 1.0;
layout (location=1000) uniform vec2 pixelSize;
layout (location=1013) uniform mat4 object_matrix = mat4(1.0);
layout (location=300) uniform mat4 bone_matrices[64];

out vec3 vertexNormal;
out vec2 vertexUv;
out vec3 vertexPosition;
out vec3 inputPos;

#include "prelude.glsl"

void main() {
    // The mesh files store x and z the other way round from the world.
    vec4 world = object_matrix * vec4(vertex_pos.zyx * mesh_scale + mesh_pos, 1.0);

    vec3 right = normalize(cross(normalize(cam_dir), cam_up));
    vec3 P = world.xyz - cam_pos;
    vec4 eye = vec4(dot(right, P), dot(cam_up, P), dot(-cam_dir, P), 1.0);

    const float near = 0.01;
    const float far = 10000.0;
    float f = 1.0 / tan(cam_fov / 180.0 * PI * 0.5);
    float aspect = pixelSize.y / pixelSize.x;
    mat4 projection = mat4(
        f / aspect, 0.0, 0.0, 0.0,
        0.0, f, 0.0, 0.0,
        0.0, 0.0, (far + near) / (near - far), -1.0,
        0.0, 0.0, 2.0 * far * near / (near - far), 0.0);
    gl_Position = projection * eye;

    vertexNormal = vertex_normal == vec3(0.0) ? vec3(0.0, 0.0, 1.0) : normalize(mat3(object_matrix) * vertex_normal);
    vertexUv = vec2(vertex_uv.x, 1.0 - vertex_uv.y);
    vertexPosition = world.xyz;
    inputPos = vertex_pos;
}
