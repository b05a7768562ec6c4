// The level templates: each kind carries the behaviour the assembly looks
// up, lies on its layer, and every block shape is about a unit in size
// with colliders that meet its mesh.
#include <gtest/gtest.h>

#include "actors/block.h"
#include "actors/moving_box_collider.h"
#include "actors/track_pieces.h"
#include "content/collision_layers.h"
#include "content/level_geometry.h"
#include "content/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "support/headless.h"

namespace {

namespace geo = content::geometry;
using T = LevelItemType;

// The kinds expected to carry a Floor. A new floor kind has to be added here, or the template test
// passes over its behaviour and layer.
bool isFloorKind(T t) {
  return t == T::floor || t == T::cylinderFloor || t == T::circularFloor || t == T::ramp || t == T::bgCylinderFloor;
}
// The same for Wall; the two turn bridges count as walls.
bool isWallKind(T t) {
  return t == T::ringWall || t == T::circularWallPiece || t == T::curvedPath || t == T::bgWall || t == T::curvedWallL ||
         t == T::curvedWallR || t == T::leftTurnBridge || t == T::rightTurnBridge;
}

}  // namespace

// Walks the whole enum by number, so a new kind is picked up without touching the loop.
TEST(LevelTemplates, EachKindCarriesItsBehaviourOnItsLayer) {
  eg::test::Headless h;
  for (int v = 0; v < kLevelItemTypeCount; ++v) {
    const T type = static_cast<T>(v);
    SCOPED_TRACE(std::string(levelItemTypeName(type)));
    const eg::Template* t = content::levelTemplates().forType(type);
    // Not every kind has a template; those without one are skipped, not failed.
    if (!t) continue;
    ASSERT_TRUE(*t);
    eg::Node& n = (*t)(h.world);
    // Checked both ways: a block shape must have a Block, and any other kind must not. The floor
    // and wall checks below work one way only, so a stray Floor on another kind would go
    // unnoticed.
    EXPECT_EQ(n.get<Block>() != nullptr, isBlockShape(type));
    if (isBlockShape(type)) {
      EXPECT_EQ(n.layer(), content::layer::blocks);
    }
    if (isFloorKind(type)) {
      EXPECT_NE(n.get<Floor>(), nullptr);
    }
    if (isWallKind(type)) {
      EXPECT_NE(n.get<Wall>(), nullptr);
    }
    // Floors and walls share one layer, unlike the targets and the boss further down.
    if (isFloorKind(type) || isWallKind(type)) {
      EXPECT_EQ(n.layer(), content::layer::track);
    }
    if (type == T::movingBoxCollider) {
      EXPECT_NE(n.get<MovingBoxCollider>(), nullptr);
    }
    if (type == T::bomb || type == T::enemyGun || type == T::lootBox || type == T::sideCannonsPowerup) {
      EXPECT_EQ(n.layer(), content::layer::targets);
    }
    if (type == T::boss1) {
      EXPECT_EQ(n.layer(), content::layer::boss);
    }
  }
  // The wall is the classic loader's; the end piece is placed by the assembly itself.
  EXPECT_NE(content::levelTemplates().wall(h.world).get<Wall>(), nullptr);
}

TEST(LevelTemplates, BridgesAndTheEndPieceCarryTheirTriggers) {
  eg::test::Headless h;
  using Build = eg::Node& (*)(eg::World&);
  const std::pair<Build, const char*> bridges[] = {{content::leftTurnBridgePiece, "LeftTurn"},
                                                   {content::rightTurnBridgePiece, "RightTurn"}};
  // Both bridges name their trigger alike, so the tag is what tells a left turn from a right one.
  for (auto [build, tag] : bridges) {
    eg::Node& bridge = build(h.world);
    eg::Node* trigger = bridge.find("TurnTrigger");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->parent(), &bridge);  // the turn centre is its parent
    EXPECT_TRUE(trigger->compareTag(tag));
    EXPECT_EQ(trigger->layer(), content::layer::turns);
    EXPECT_TRUE(trigger->get<eg::BoxCollider>()->isTrigger());
    // The box is centred on its node, so half its height puts its underside at y 0: a trigger 4
    // high would sit at y 2. The bridge has not been moved, so world and local positions agree
    // here.
    EXPECT_EQ(trigger->position(), (eg::Vec3{0, geo::kTurnTriggerSize.y / 2, 0}));
  }
  eg::Node& end = content::endPiecePiece(h.world);
  eg::Node* finish = end.find("FinishVolume");
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->layer(), content::layer::finish);
  EXPECT_TRUE(finish->get<eg::BoxCollider>()->isTrigger());
}

TEST(LevelTemplates, BlockShapesAreAboutAUnitAndTheirCollidersMeetTheirMeshes) {
  eg::test::Headless h;
  // Declared after h, so it is destroyed before the world it works on.
  eg::PhysicsSystem physics{h.world};
  content::applyCollisionLayers();
  struct Shape {
    eg::Node& (*build)(eg::World&);
    eg::Vec3 size;
    // Zero sends the ray down the middle. The torus needs an offset because a ray through the
    // centre of a ring meets nothing.
    float probe;
  };  // probe: off-centre x of the ray
  const Shape shapes[] = {
      {content::cubeShape, geo::kCubeSize, 0},
      {content::rectangleShape, geo::kRectangleSize, 0},
      {content::jengaBlockShape, geo::kJengaSize, 0},
      {content::longJengaShape, geo::kLongJengaSize, 0},
      {content::cylinderShape, geo::kCylinderSize, 0},
      {content::tallCylinderShape, geo::kTallCylinderSize, 0},
      {content::coneShape, geo::kConeSize, 0},
      {content::pyramidShape, geo::kPyramidSize, 0},
      {content::torusShape, geo::kTorusSize, 0.42f},
      {content::domeShape, geo::kDomeSize, 0},
      {content::rodShape, geo::kRodSize, 0},
      {content::longRodShape, geo::kLongRodSize, 0},
      {content::flatSquareShape, geo::kFlatSquareSize, 0},
      {content::diskShape, geo::kDiskSize, 0},
      {content::archPieceShape, geo::kArchPieceSize, 0},
      {content::archShape, geo::kArchSize, 0},
  };
  float x = 0;
  std::vector<std::pair<eg::Node*, const Shape*>> built;
  for (const Shape& s : shapes) {
    eg::Node& n = s.build(h.world);
    // Spaces the shapes 10 apart along x, from 10 to 160 for the sixteen of them. None may be
    // longer than 4.6, so neighbours can't overlap and each ray meets only its own shape.
    n.setPosition({x += 10, 0, 0});
    // The shapes must stay at y 0, because the hit heights below are compared directly with the
    // mesh's local bounds.
    n.get<eg::RigidBody>()->setUseGravity(false);
    // Keeps a pointer into shapes, which outlives this list.
    built.emplace_back(&n, &s);
  }
  // Has to come after every shape is built and placed and before the first raycast. The step is
  // tiny, so it hardly moves anything.
  physics.physicsStep(1e-4f);  // builds the Bullet side
  for (auto [n, s] : built) {
    SCOPED_TRACE(n->name());
    const eg::Mesh& mesh = *n->get<Block>()->mesh->mesh();
    const eg::Vec3 extent = mesh.boundsMax() - mesh.boundsMin();
    // Compares the mesh with the size constant on each axis, so changing one without the other
    // fails here.
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(extent[axis], s->size[axis], 0.03f);
    EXPECT_LT(glm::length((mesh.boundsMax() + mesh.boundsMin()) * 0.5f), 0.03f);  // centred
    EXPECT_GT(std::max({extent.x, extent.y, extent.z}), 0.9f);
    EXPECT_LT(std::max({extent.x, extent.y, extent.z}), 4.6f);  // the long plank

    // From above, the collider's top is where the mesh's top is.
    const eg::Vec3 from = n->position() + eg::Vec3{s->probe, 10, 0};
    // Starts at y 10 and reaches 20 down to y -10, right through the shape, and looks at the
    // blocks layer only.
    const auto hit = physics.raycast(from, {0, -1, 0}, 20, eg::layerBit(content::layer::blocks), false);
    ASSERT_TRUE(hit);
    // The collider may sit on the block's own node or on a direct child, but no deeper.
    EXPECT_EQ(&hit->collider->node() == n || hit->collider->node().parent() == n, true);
    // Through the centre the mesh's highest point is expected. For the off-centre probe it is half
    // the nominal height, and the 0.06 tolerance below takes up a ray that lands slightly off the
    // crest.
    const float meshTop = s->probe == 0 ? mesh.boundsMax().y : s->size.y / 2;
    EXPECT_NEAR(hit->point.y, meshTop, 0.06f);
  }
}
