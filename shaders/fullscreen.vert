#version 430
// One triangle over the whole viewport, chosen by the vertex index alone, so
// a pass needs no vertex data.
out vec2 texcoord;
out vec2 vp;

void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
    vp = corner;
    texcoord = corner * 0.5 + 0.5;
}
