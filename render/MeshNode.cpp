#include "render/MeshNode.h"
#include "render/Mesh.h"

// The player keeps its nodes to the end, but a tool that rebuilds the graph
// destroys them while the GL context lives on.
MeshNode::~MeshNode() {
    if (mesh) ReleaseMesh(*mesh);
    delete mesh;
}

void MeshNode::evaluate() {
    if (!meshLoaded) {
        if (!mesh) mesh = new Mesh;
        // A failed load leaves the mesh empty and is tried again at the next evaluation.
        meshLoaded = fileName && LoadMesh(fileName, *mesh) ? 1 : 0;
        if (!meshLoaded) return;
    }
    if (mesh->partCount != 0) {
        outputs[0].value = mesh->parts[0].vertexArray;
        setOutputInt(1, mesh->parts[0].triangleCount);
    }
}
