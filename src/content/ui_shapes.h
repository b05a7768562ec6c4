// Flat shapes for the menus: rounded panels, discs and arcs, polygons, gear
// wheels and stars. Each lies in the XY plane at z = 0 with its front
// towards -Z (the menu camera looks along +Z), centred on its origin, white.
// Angles run from +X towards +Y, in degrees. An icon is several pieces
// merged into one mesh so that one colour paints all of it; the gun models
// merge their solid pieces the same way.
#pragma once
#include <initializer_list>
#include <vector>

#include "engine/render/mesh.h"

namespace content::ui {

eg::MeshRef roundedRect(eg::Vec2 size, float cornerRadius, int cornerSegments = 5);
// A band of a ring from `startDegrees` to `endDegrees`; inner radius 0 gives a disc sector.
eg::MeshRef arcBand(float innerRadius, float outerRadius, float startDegrees = 0, float endDegrees = 360,
                    int segments = 24);
eg::MeshRef disc(float radius, int segments = 24);
// A polygon that every point of can see its centre of mass (convex shapes,
// stars), outline in either winding.
eg::MeshRef polygon(const std::vector<eg::Vec2>& outline);
// A triangle pointing along +X: tip at (length / 2, 0), base `width` wide.
eg::MeshRef triangle(float length, float width);
// A cog: a ring from `holeRadius` to `bodyRadius` with `teeth` square-ish teeth reaching `outerRadius`.
eg::MeshRef gear(float holeRadius, float bodyRadius, float outerRadius, int teeth);
// A five-pointed star, point up, whose centre rises `height` towards the
// camera: ten flat facets that catch the light like a cut gem.
eg::MeshRef star(float outerRadius, float innerRadius, float height);

// One piece of a merged mesh: where it sits, how it is turned (Euler
// degrees; a flat piece turns about Z) and stretched.
struct Piece {
  eg::MeshRef mesh;
  eg::Vec3 at{0};
  eg::Vec3 euler{0};
  eg::Vec3 scale{1};
};
// The pieces as one mesh, so one colour paints them all and they draw as one.
eg::MeshRef merge(std::initializer_list<Piece> pieces);
eg::MeshRef merge(const std::vector<Piece>& pieces);

}  // namespace content::ui
