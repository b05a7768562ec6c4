// Block shape templates: one dynamic body on layer 0 per block, its mesh on
// the root, colliders that follow the mesh (a hull where no primitive fits,
// boxes on child nodes for the ring and the gate). Masses are per unit of
// scale and roughly follow volume: a stack stands until it is hit, and a
// few bullets send a block flying.
#include <glm/gtc/matrix_transform.hpp>

#include "actors/block.h"
#include "content/collision_layers.h"
#include "content/level_geometry.h"
#include "content/template_parts.h"
#include "content/templates.h"
#include "engine/render/primitives.h"

namespace content {
namespace {

namespace geo = geometry;
namespace prim = eg::primitives;
using namespace parts;

struct Shape {
  const char* name;
  float baseMass;
};

// The root of every block: layer 0, a dynamic body, the mesh and Block.
eg::Node& blockRoot(eg::World& world, Shape shape, eg::MeshRef mesh) {
  eg::Node& root = world.createNode(shape.name);
  root.setLayer(layer::blocks);
  auto& body = root.add<eg::RigidBody>();
  body.setMass(shape.baseMass);
  auto& block = root.add<Block>();
  block.body = &body;
  block.mesh = &show(root, std::move(mesh));
  block.baseMass = shape.baseMass;
  return root;
}

eg::Node& boxBlock(eg::World& world, Shape shape, eg::Vec3 size) {
  eg::Node& root = blockRoot(world, shape, shared(shape.name, [=] { return prim::box(size); }));
  box(root, size);
  return root;
}

eg::Node& cylinderBlock(eg::World& world, Shape shape, eg::Vec3 size, int segments = 14) {
  eg::Node& root =
      blockRoot(world, shape, shared(shape.name, [=] { return prim::cylinder(size.x / 2, size.y, segments); }));
  auto& c = collider<eg::CylinderCollider>(root);
  c.setRadius(size.x / 2);
  c.setHeight(size.y);
  return root;
}

// The convex hull of the shape's own mesh.
eg::Node& hullBlock(eg::World& world, Shape shape, eg::MeshRef mesh) {
  eg::Node& root = blockRoot(world, shape, std::move(mesh));
  collider<eg::MeshCollider>(root).setPoints(root.get<Block>()->mesh->mesh()->positions());
  return root;
}

eg::MeshRef centred(eg::MeshRef m, float lift) {
  m->transform(glm::translate(eg::Mat4{1}, eg::Vec3{0, lift, 0}));
  return m;
}

// A trapezoid prism: wide at the top, narrow at the bottom, flat faces.
eg::MeshRef keystone(eg::Vec3 size, float bottomWidth) {
  auto m = eg::Mesh::make();
  const float t = size.x / 2, b = bottomWidth / 2, h = size.y / 2, d = size.z / 2;
  const eg::Vec3 lb{-b, -h, -d}, rb{b, -h, -d}, rt{t, h, -d}, lt{-t, h, -d};
  const eg::Vec3 lbF{-b, -h, d}, rbF{b, -h, d}, rtF{t, h, d}, ltF{-t, h, d};
  const eg::Vec3 leftN = glm::normalize(eg::Vec3{-(size.y), -(t - b), 0});
  const eg::Vec3 rightN{-leftN.x, leftN.y, 0};
  m->addQuad(lb, rb, rt, lt, -eg::kForward);
  m->addQuad(rbF, lbF, ltF, rtF, eg::kForward);
  m->addQuad(lt, rt, rtF, ltF, eg::kUp);
  m->addQuad(lbF, rbF, rb, lb, -eg::kUp);
  m->addQuad(lbF, lb, lt, ltF, leftN);
  m->addQuad(rb, rbF, rtF, rt, rightN);
  m->orientToNormals();
  return m;
}

}  // namespace

eg::Node& cubeShape(eg::World& w) { return boxBlock(w, {"Cube", 1.0f}, geo::kCubeSize); }
eg::Node& rectangleShape(eg::World& w) { return boxBlock(w, {"Rectangle", 1.6f}, geo::kRectangleSize); }
eg::Node& jengaBlockShape(eg::World& w) { return boxBlock(w, {"JengaBlock", 0.8f}, geo::kJengaSize); }
eg::Node& longJengaShape(eg::World& w) { return boxBlock(w, {"LongJenga", 1.2f}, geo::kLongJengaSize); }
eg::Node& flatSquareShape(eg::World& w) { return boxBlock(w, {"FlatSquare", 0.6f}, geo::kFlatSquareSize); }

eg::Node& cylinderShape(eg::World& w) { return cylinderBlock(w, {"Cylinder", 0.9f}, geo::kCylinderSize); }
eg::Node& tallCylinderShape(eg::World& w) { return cylinderBlock(w, {"TallCylinder", 1.6f}, geo::kTallCylinderSize); }
eg::Node& diskShape(eg::World& w) { return cylinderBlock(w, {"Disk", 0.5f}, geo::kDiskSize, 18); }
eg::Node& rodShape(eg::World& w) { return cylinderBlock(w, {"Rod", 0.3f}, geo::kRodSize, 8); }
eg::Node& longRodShape(eg::World& w) { return cylinderBlock(w, {"LongRod", 0.5f}, geo::kLongRodSize, 8); }

eg::Node& coneShape(eg::World& w) {
  const eg::Vec3 s = geo::kConeSize;
  eg::Node& root = blockRoot(w, {"Cone", 0.6f}, shared("Cone", [=] { return prim::cone(s.x / 2, s.y, 14); }));
  auto& c = collider<eg::ConeCollider>(root);
  c.setRadius(s.x / 2);
  c.setHeight(s.y);
  return root;
}

eg::Node& pyramidShape(eg::World& w) {
  const eg::Vec3 s = geo::kPyramidSize;
  return hullBlock(w, {"Pyramid", 0.6f}, shared("Pyramid", [=] { return prim::pyramid(s.x, s.y); }));
}

eg::Node& domeShape(eg::World& w) {
  const eg::Vec3 s = geo::kDomeSize;
  return hullBlock(w, {"Dome", 0.5f}, shared("Dome", [=] { return centred(prim::dome(s.x / 2, 14, 4), -s.y / 2); }));
}

eg::Node& archPieceShape(eg::World& w) {
  return hullBlock(w, {"ArchPiece", 0.5f},
                   shared("ArchPiece", [] { return keystone(geo::kArchPieceSize, geo::kArchPieceBottomWidth); }));
}

eg::Node& torusShape(eg::World& w) {
  // A flat ring: boxes around it on child nodes, so what lands on it can
  // rest in the hole as it would on the real shape.
  const eg::Vec3 s = geo::kTorusSize;
  const float minor = s.y / 2, major = s.x / 2 - minor;
  eg::Node& root = blockRoot(w, {"Torus", 0.5f}, shared("Torus", [=] { return prim::torus(major, minor, 16, 8); }));
  arcBoxes(root, eg::Vec3{0}, major, 0, 360, 8, s.y, s.y, 0);
  return root;
}

eg::Node& archShape(eg::World& w) {
  // A gate: two legs and a lintel, the opening under it.
  const eg::Vec3 s = geo::kArchSize;
  const float leg = geo::kArchLegWidth, lintel = geo::kArchLintelHeight;
  eg::Node& root = blockRoot(w, {"Arch", 2.0f},
                             shared("Arch", [=] { return centred(prim::arch(s.x, s.y, leg, s.z, 8), -s.y / 2); }));
  const float legHeight = s.y - lintel * 1.7f;
  for (float side : {-1.0f, 1.0f}) {
    eg::Node& legNode = child(root, "Leg", {side * (s.x - leg) / 2, -s.y / 2 + legHeight / 2, 0});
    box(legNode, {leg, legHeight, s.z});
  }
  eg::Node& top = child(root, "Lintel", {0, s.y / 2 - (s.y - legHeight) / 2, 0});
  box(top, {s.x, s.y - legHeight, s.z});
  return root;
}

}  // namespace content
