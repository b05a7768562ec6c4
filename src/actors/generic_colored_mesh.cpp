// Single-colour set-up.
#include "actors/generic_colored_mesh.h"

#include "fx/mesh_colouring.h"

// The colour is read once here; changing it later repaints nothing.
void GenericColoredMesh::onStart() { VertexColorUtil::ColorMeshSingleColor(mesh, color); }
