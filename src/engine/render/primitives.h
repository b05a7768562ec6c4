// Procedural low-poly meshes for scene content: blocks, track pieces, gun
// models, buttons. Every shape is centred on its origin unless its comment
// says otherwise, white, and low in triangles: software rendering is bound by
// triangles, so the defaults aim at a few dozen per shape.
//
// Conventions: +Y up, +Z forward; round shapes stand on the Y axis. Angles
// about Y run from +Z towards +X (the world's positive turn), in degrees.
// Each call builds a new mesh; share it between nodes by holding the MeshRef.
#pragma once
#include "engine/render/mesh.h"

namespace eg::primitives {

// ---- boxes
MeshRef cube(float size = 1);
MeshRef box(Vec3 size);
// A wedge as long as `size.z`: flat at the back (-Z), rising to `size.y` at the front (+Z).
MeshRef ramp(Vec3 size = {1, 0.5f, 1});
// Square base on the bottom, apex on top.
MeshRef pyramid(float baseSize = 1, float height = 1);

// ---- round shapes (axis Y)
MeshRef cylinder(float radius = 0.5f, float height = 1, int segments = 12);
// Base at -height/2, apex at +height/2.
MeshRef cone(float radius = 0.5f, float height = 1, int segments = 12);
MeshRef sphere(float radius = 0.5f, int segments = 12, int rings = 8);
// A half sphere on a flat base; the base lies at y = 0.
MeshRef dome(float radius = 0.5f, int segments = 12, int rings = 4);
// A flat round face on y = 0 looking up (+Y).
MeshRef disk(float radius = 0.5f, int segments = 16);
// A thick tube in the XZ plane, around the Y axis.
MeshRef ring(float outerRadius = 0.5f, float innerRadius = 0.4f, float height = 0.1f, int segments = 16);
MeshRef torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int segments = 16, int sides = 8);
// A thin cylinder lying along X.
MeshRef rod(float length = 1, float radius = 0.1f, int segments = 8);

// ---- curved pieces
// Part of a thick ring around the Y axis, from `startDegrees` to `endDegrees`
// (from +Z towards +X), `height` tall and centred on y = 0. Flat and wide it
// is a curved path; thin and tall it is a curved wall.
MeshRef annulusSector(float innerRadius, float outerRadius, float height, float startDegrees, float endDegrees,
                      int segments = 12);
// A curved piece of track turning right (positive degrees) or left (negative)
// about a centre `radius` to the side: it starts at the origin heading +Z.
MeshRef curvedPath(float radius = 5, float width = 3, float thickness = 0.5f, float degrees = 90, int segments = 12);
// A curved wall on the same centre line as curvedPath, standing on y = 0.
MeshRef curvedWall(float radius = 5, float height = 1, float thickness = 0.2f, float degrees = 90, int segments = 12);
// A curved block lying in the XY plane: the part of an arch's band from
// `startDegrees` to `endDegrees` (0 = +X, 90 = +Y), `depth` thick along Z,
// around the origin.
MeshRef archPiece(float innerRadius = 0.7f, float outerRadius = 1, float depth = 0.5f, float startDegrees = 0,
                  float endDegrees = 90, int segments = 6);
// A gate: two legs and a half-round top, in the XY plane, standing on y = 0.
MeshRef arch(float width = 2, float height = 2, float thickness = 0.3f, float depth = 0.5f, int segments = 8);

// ---- flat faces
// In the XY plane, looking at -Z (towards a camera that looks along +Z).
MeshRef quad(float width = 1, float height = 1);
// In the XZ plane, looking up (+Y).
MeshRef plane(float width = 1, float length = 1);

}  // namespace eg::primitives
