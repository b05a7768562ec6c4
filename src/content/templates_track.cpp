// Track piece templates. Floors are static boxes and cylinders on layer 8
// whose origin is the centre of the walking surface, so a record's scale is
// (width, thickness, length). Pieces that code moves (turning bridges,
// swaying walls) carry kinematic bodies.
#include <glm/gtc/matrix_transform.hpp>

#include "actors/falling_block_trigger.h"
#include "actors/generic_colored_mesh.h"
#include "actors/moving_box_collider.h"
#include "actors/track_pieces.h"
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

eg::Node& trackRoot(eg::World& world, const char* name) {
  eg::Node& root = world.createNode(name);
  root.setLayer(layer::track);
  return root;
}

// A floor whose visible mesh sits on a child, so the mesh can be hidden
// (circular floors with intParam1 -1) while the piece still carries the gun.
eg::Node& floorWithMesh(eg::World& world, const char* name, eg::MeshRef mesh) {
  eg::Node& root = trackRoot(world, name);
  auto& floor = root.add<Floor>();
  floor.mesh = &show(child(root, "Mesh"), std::move(mesh));
  return root;
}

// A unit mesh moved so that its top face lies at y = 0.
eg::MeshRef topAtOrigin(eg::MeshRef m, float height) {
  m->transform(glm::translate(eg::Mat4{1}, eg::Vec3{0, -height / 2, 0}));
  return m;
}

eg::MeshRef baseAtOrigin(eg::MeshRef m, float height) {
  m->transform(glm::translate(eg::Mat4{1}, eg::Vec3{0, height / 2, 0}));
  return m;
}

eg::Node& roundFloor(eg::World& world, const char* name, const char* key, int segments) {
  eg::Node& root =
      floorWithMesh(world, name, shared(key, [=] { return topAtOrigin(prim::cylinder(0.5f, 1, segments), 1); }));
  collider<eg::CylinderCollider>(root, {0, -0.5f, 0});
  return root;
}

eg::Node& wallWithMesh(eg::World& world, const char* name, eg::MeshRef mesh) {
  eg::Node& root = trackRoot(world, name);
  auto& wall = root.add<Wall>();
  wall.mesh = &show(child(root, "Mesh"), std::move(mesh));
  return root;
}

// Curved walls follow the same centre line as a 90 degree curved path of
// radius 5, standing on y = 0.
constexpr float kCurveRadius = 5, kCurveDegrees = 90, kCurvedWallHeight = 1, kCurvedWallThickness = 0.2f;

eg::Node& curvedWall(eg::World& world, const char* name, float side) {
  eg::Node& root = wallWithMesh(world, name, shared(side > 0 ? "curvedWallR" : "curvedWallL", [=] {
                                  return prim::curvedWall(kCurveRadius, kCurvedWallHeight, kCurvedWallThickness,
                                                          side * kCurveDegrees, 12);
                                }));
  const float start = -90 * side;
  arcBoxes(root, {kCurveRadius * side, 0, 0}, kCurveRadius, start, start + side * kCurveDegrees, 6,
           kCurvedWallThickness, kCurvedWallHeight, kCurvedWallHeight / 2);
  return root;
}

eg::Node& turnBridge(eg::World& world, const char* name, const char* tag, float side) {
  eg::Node& root = trackRoot(world, name);
  kinematicBody(root);  // the gun's turn swings the platform with it
  const float top = geo::kBridgeTop, thick = geo::kBridgeThickness;
  auto& wall = root.add<Wall>();
  wall.mesh =
      &show(child(root, "Mesh"),
            shared("bridgeDisk", [=] { return topAtOrigin(prim::cylinder(geo::kBridgeRadius, thick, 32), thick); }));
  wall.mesh->node().setLocalPosition({0, top, 0});
  auto& disk = collider<eg::CylinderCollider>(root, {0, top - thick / 2, 0});
  disk.setRadius(geo::kBridgeRadius);
  disk.setHeight(thick);

  // A white chevron on the disk pointing into the turn.
  eg::Node& arrow = child(root, "Arrow", {0, top + 0.01f, 0}, {0, side * geo::kTurnDegrees, 0});
  auto& arrowColor = arrow.add<GenericColoredMesh>();
  arrowColor.mesh = &show(arrow, shared("bridgeArrow", [] {
                            auto m = eg::Mesh::make();
                            const eg::Vec3 n = eg::kUp;
                            m->addQuad({-1.4f, 0, 0.4f}, {0, 0, 2.0f}, {0, 0, 2.9f}, {-1.4f, 0, 1.3f}, n);
                            m->addQuad({0, 0, 2.0f}, {1.4f, 0, 0.4f}, {1.4f, 0, 1.3f}, {0, 0, 2.9f}, n);
                            m->orientToNormals();
                            return m;
                          }));
  arrowColor.color = eg::Color::white();

  eg::Node& trigger = child(root, "TurnTrigger", {0, geo::kTurnTriggerSize.y / 2, 0});
  trigger.setLayer(layer::turns);
  trigger.setTag(tag);
  box(trigger, geo::kTurnTriggerSize).setTrigger(true);
  root.reserveChildren(root.children().size() + 2);  // the gun and the camera ride the turn on it
  return root;
}

}  // namespace

eg::Node& floorPiece(eg::World& world) {
  eg::Node& root = floorWithMesh(world, "Floor", shared("floor", [] { return topAtOrigin(prim::cube(1), 1); }));
  box(root, eg::Vec3{1}, {0, -0.5f, 0});
  return root;
}

eg::Node& cylinderFloorPiece(eg::World& world) { return roundFloor(world, "CylinderFloor", "cylinderFloor", 16); }
eg::Node& circularFloorPiece(eg::World& world) { return roundFloor(world, "CircularFloor", "circularFloor", 28); }
eg::Node& bgCylinderFloorPiece(eg::World& world) { return roundFloor(world, "BgCylinderFloor", "bgCylinderFloor", 12); }

eg::Node& rampPiece(eg::World& world) {
  // A wedge rising along +Z from the floor to half a unit.
  const eg::Vec3 size{1, 0.5f, 1};
  eg::Node& root = floorWithMesh(world, "Ramp", shared("ramp", [=] { return baseAtOrigin(prim::ramp(size), size.y); }));
  auto& hull = collider<eg::MeshCollider>(root);
  hull.setPoints(root.find("Mesh")->get<eg::MeshRenderer>()->mesh()->positions());
  return root;
}

eg::Node& wallPiece(eg::World& world) {
  eg::Node& root = wallWithMesh(world, "Wall", shared("wall", [] { return baseAtOrigin(prim::cube(1), 1); }));
  kinematicBody(root);  // a wall may sway
  box(root, eg::Vec3{1}, {0, 0.5f, 0});
  return root;
}

eg::Node& bgWallPiece(eg::World& world) {
  eg::Node& root = wallWithMesh(world, "BgWall", shared("bgWall", [] { return baseAtOrigin(prim::cube(1), 1); }));
  box(root, eg::Vec3{1}, {0, 0.5f, 0});
  return root;
}

eg::Node& ringWallPiece(eg::World& world) {
  // A ring of wall one unit across and one high.
  eg::Node& root = wallWithMesh(world, "RingWall",
                                shared("ringWall", [] { return baseAtOrigin(prim::ring(0.5f, 0.42f, 1, 20), 1); }));
  arcBoxes(root, eg::Vec3{0}, 0.46f, 0, 360, 10, 0.08f, 1, 0.5f);
  return root;
}

eg::Node& circularWallPieceTemplate(eg::World& world) {
  // A sixth of a ring wall of radius 2.5.
  eg::Node& root = wallWithMesh(world, "CircularWallPiece", shared("circularWallPiece", [] {
                                  return baseAtOrigin(prim::annulusSector(2.4f, 2.6f, 1, -30, 30, 6), 1);
                                }));
  arcBoxes(root, eg::Vec3{0}, 2.5f, -30, 30, 3, 0.2f, 1, 0.5f);
  return root;
}

eg::Node& curvedPathPiece(eg::World& world) {
  // A curved piece of track, 3 wide, its top at y = 0.
  constexpr float width = 3, thickness = 0.5f;
  eg::Node& root =
      wallWithMesh(world, "CurvedPath", shared("curvedPath", [=] {
                     return topAtOrigin(prim::curvedPath(kCurveRadius, width, thickness, kCurveDegrees, 12), thickness);
                   }));
  arcBoxes(root, {kCurveRadius, 0, 0}, kCurveRadius, -90, -90 + kCurveDegrees, 6, width, thickness, -thickness / 2);
  return root;
}

eg::Node& curvedWallLeftPiece(eg::World& world) { return curvedWall(world, "CurvedWallL", -1); }
eg::Node& curvedWallRightPiece(eg::World& world) { return curvedWall(world, "CurvedWallR", 1); }

eg::Node& leftTurnBridgePiece(eg::World& world) { return turnBridge(world, "LeftTurnBridge", "LeftTurn", -1); }
eg::Node& rightTurnBridgePiece(eg::World& world) { return turnBridge(world, "RightTurnBridge", "RightTurn", 1); }

eg::Node& endPiecePiece(eg::World& world) {
  eg::Node& root = trackRoot(world, "EndPiece");
  const float w = geo::kTrackWidth, len = geo::kEndPieceLength, sq = geo::kEndPieceSquare;
  auto& end = root.add<EndPiece>();
  // The slab, top at y = 0: it reaches back over the gap to the last
  // snippet's end and far enough ahead for the gun to coast out on it.
  const float back = geo::kEndPieceReach;
  box(root, {w, 1, len + back}, {0, -0.5f, (len - back) / 2});
  eg::Node& slab = child(root, "Background", {0, 0, (len - back) / 2});
  end.bgMesh = &show(slab, shared("endSlab", [=] { return topAtOrigin(prim::box({w, 1, len + back}), 1); }));

  // Two rows of chequers across the slab, a little way in.
  const int columns = static_cast<int>(w / sq);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < columns; ++col) {
      if ((row + col) % 2) continue;
      const eg::Vec3 at{(col - (columns - 1) / 2.0f) * sq, 0.005f, 1.5f + row * sq};
      end.squares.push_back(&show(child(root, "Square", at), shared("endSquare", [=] { return prim::plane(sq, sq); })));
    }
  // Posts and a banner frame the finish line.
  for (float side : {-1.0f, 1.0f}) {
    eg::Node& post = child(root, "Post", {side * (w / 2 + 0.2f), 2, 2});
    auto& paint = post.add<GenericColoredMesh>();
    paint.mesh = &show(post, shared("endPost", [] { return prim::cylinder(0.15f, 4, 10); }));
    paint.color = {0.15f, 0.15f, 0.15f, 1};
  }
  eg::Node& banner = child(root, "Banner", {0, 4.2f, 2});
  auto& bannerPaint = banner.add<GenericColoredMesh>();
  bannerPaint.mesh = &show(banner, shared("endBanner", [=] { return prim::box({w + 0.8f, 0.6f, 0.15f}); }));
  bannerPaint.color = {0.95f, 0.2f, 0.2f, 1};

  eg::Node& finish = child(root, "FinishVolume", {0, geo::kFinishVolumeSize.y / 2, geo::kFinishVolumeSize.z / 2});
  finish.setLayer(layer::finish);
  box(finish, geo::kFinishVolumeSize).setTrigger(true);
  return root;
}

eg::Node& movingBoxColliderPiece(eg::World& world) {
  // A heavy, hazard-striped box that floats while it pushes; it is track,
  // not a block: it shoves blocks about but does not harm the gun.
  eg::Node& root = trackRoot(world, "MovingBoxCollider");
  auto& body = root.add<eg::RigidBody>();
  body.setMass(40);
  body.setUseGravity(false);
  body.setAngularDrag(99999);
  box(root, eg::Vec3{1});
  auto& pusher = root.add<MovingBoxCollider>();
  pusher.body = &body;
  pusher.speed = 5;
  pusher.framesToPushBeforeStopping = 90;
  auto& paint = root.add<GenericColoredMesh>();
  paint.mesh = &show(root, shared("movingBox", [] { return prim::cube(1); }));
  paint.color = {1, 0.78f, 0.1f, 1};
  eg::Node& stripe = child(root, "Stripe", {0, 0, 0});
  auto& stripePaint = stripe.add<GenericColoredMesh>();
  stripePaint.mesh = &show(stripe, shared("movingBoxStripe", [] { return prim::box({1.02f, 0.3f, 1.02f}); }));
  stripePaint.color = {0.1f, 0.1f, 0.1f, 1};
  return root;
}

eg::Node& catchVolume(eg::World& world, eg::Vec3 min, eg::Vec3 max) {
  eg::Node& n = world.createNode("FallingBlockTrigger");
  n.setLayer(layer::catchVolume);
  n.setPosition((min + max) * 0.5f);
  box(n, glm::max(max - min, eg::Vec3{1})).setTrigger(true);
  n.add<FallingBlockTrigger>();
  return n;
}

}  // namespace content
