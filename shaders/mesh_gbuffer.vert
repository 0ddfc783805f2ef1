#version 430
// Stand-in until the mesh stages are written.
layout (location=0) in vec3 vertex_pos;

void main() {
    gl_Position = vec4(vertex_pos, 1.0);
}
