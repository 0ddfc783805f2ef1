#version 430
// Passes triangles through, with face normals on request and the length of
// the clip position as the stored view distance.
layout (triangles) in;
layout (triangle_strip, max_vertices=3) out;

layout (location=99) uniform float mesh_flatNormals = 0.0;

in vec3 vertexNormal[];
in vec2 vertexUv[];
in vec3 vertexPosition[];
in vec3 inputPos[];

out vec3 effectiveNormal;
out vec2 effectiveUv;
out vec3 positionES;
out vec3 positionObjectSpace;
out float viewDistance;

void main() {
    vec3 faceNormal = normalize(cross(vertexPosition[1] - vertexPosition[0], vertexPosition[2] - vertexPosition[0]));
    for (int i = 0; i < 3; ++i) {
        gl_Position = gl_in[i].gl_Position;
        effectiveNormal = mesh_flatNormals > 0.5 ? faceNormal : vertexNormal[i];
        effectiveUv = vertexUv[i];
        positionES = vertexPosition[i];
        positionObjectSpace = inputPos[i];
        viewDistance = length(gl_in[i].gl_Position);
        EmitVertex();
    }
    EndPrimitive();
}
