// The loot box from its real template on the real play scene, hit by real
// player bullets: the hit-count rule, the 0.05 s window, the flash, the
// explosion with its coin burst and debris, and the anchor hold.
#include <gtest/gtest.h>

#include "actors/loot_box.h"
#include "content/collision_layers.h"
#include "content/player_gun.h"
#include "content/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "play/play_scene_fixture.h"

using eg::test::PlayScene;

namespace {

// A box on a floor of its own, well away from the level's track.
struct BoxOnFloor {
  explicit BoxOnFloor(int hitCoins = 8, int burst = 7) {
    s.frames(1);
    eg::Node& floor = s.h.world.createNode("TestFloor");
    floor.setLayer(content::layer::track);
    floor.setPosition(kAt - eg::Vec3{0, 0.5f, 0});
    floor.add<eg::BoxCollider>().setSize({8, 1, 8});
    eg::Node& n = content::lootBoxTarget(s.h.world);
    n.setPosition(kAt);
    box = n.get<LootBox>();
    box->hitCoins = hitCoins;
    box->explosionCoinCount = burst;
    s.frames(20);  // settled, and the anchor is set after 0.1 s
  }

  // A real bullet fired at the box's middle from just in front of it.
  eg::Node& shoot() {
    eg::Node& b = content::player_gun::bullet(s.h.world);
    b.setPosition(box->node().position() + eg::Vec3{0, 0.6f, -1.4f});
    b.get<eg::RigidBody>()->setVelocity({0, 0, 50});
    return b;
  }
  // Shoots and waits until the box has taken the bullet (or 0.1 s).
  eg::Node& shootAndWait() {
    eg::Node& b = shoot();
    for (int i = 0; i < 6 && b.activeSelf(); ++i) s.frames(1);
    return b;
  }
  eg::Color cubeColor() const { return box->cubeMesh->mesh()->colors().front(); }

  static constexpr eg::Vec3 kAt{40, 0, 40};
  PlayScene s;
  LootBox* box = nullptr;
};

// The blend's last step lands within a rounding step of the normal colour.
void expectNear(eg::Color a, eg::Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-6f);
  EXPECT_NEAR(a.g, b.g, 1e-6f);
  EXPECT_NEAR(a.b, b.b, 1e-6f);
}

}  // namespace

TEST(LootBox, PaysNPlusOneHitsAndExplodesAtNPlusTwo) {
  for (const int n : {0, 2}) {
    BoxOnFloor t(n, 3);
    const int before = AppState::CoinCount();
    for (int hit = 1; hit <= n + 1; ++hit) {
      EXPECT_FALSE(t.shootAndWait().activeSelf()) << "the hit takes the bullet";
      EXPECT_EQ(AppState::CoinCount(), before + hit);
      EXPECT_FALSE(t.box->exploded());
      t.s.frames(6);  // 0.1 s: the window is closed again
    }
    t.shootAndWait();
    EXPECT_TRUE(t.box->exploded()) << n;
    EXPECT_FALSE(t.box->boxCollider->enabled());
    EXPECT_FALSE(t.box->cubeMesh->node().activeSelf());
    EXPECT_FALSE(t.box->topDiskMesh->node().activeSelf());
    EXPECT_TRUE(t.box->debrisHolder->activeSelf());
    EXPECT_EQ(t.box->debrisHolder->parent(), nullptr);
    t.s.frames(12);  // the burst comes at 40 coins a real second
    EXPECT_EQ(AppState::CoinCount(), before + n + 1 + 3);
  }
}

TEST(LootBox, ASecondBulletInsideTheWindowOnlyMakesItHop) {
  BoxOnFloor t;
  eg::Node& first = t.shootAndWait();
  ASSERT_FALSE(first.activeSelf());
  eg::Node& second = t.shootAndWait();  // a frame or two later: inside 0.05 s
  EXPECT_TRUE(second.activeSelf());
  EXPECT_EQ(t.box->hitCount, 1);
  EXPECT_EQ(AppState::CoinCount(), 1);
  t.s.frames(6);
  EXPECT_FALSE(t.shootAndWait().activeSelf());
  EXPECT_EQ(AppState::CoinCount(), 2);
}

TEST(LootBox, FlashesItsHitColoursAndReturnsInElevenFrames) {
  BoxOnFloor t;
  EXPECT_EQ(t.cubeColor(), t.box->cubeColor);
  t.shootAndWait();
  EXPECT_EQ(t.box->hitCount, 1);
  // Somewhere on the way back, never past the normal colour.
  EXPECT_NE(t.cubeColor(), t.box->cubeColor);
  t.s.frames(12);
  expectNear(t.cubeColor(), t.box->cubeColor);
  expectNear(t.box->band1Mesh->mesh()->colors().front(), t.box->bandColor);
  expectNear(t.box->topDiskMesh->mesh()->colors().front(), t.box->topDiskColor);
}

TEST(LootBox, WithNoBurstItStillBreaksAndItsDebrisShrinksAway) {
  BoxOnFloor t(0, 0);
  t.shootAndWait();
  t.s.frames(6);
  const int paid = AppState::CoinCount();
  t.shootAndWait();
  ASSERT_TRUE(t.box->exploded());
  const eg::Vec3 pieceScale = t.box->cubeDebris.front()->localScale();
  t.s.frames(120);
  EXPECT_EQ(AppState::CoinCount(), paid);
  for (const eg::Node* piece : t.box->cubeDebris) {
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_EQ(piece->localScale(), pieceScale);  // put back for nothing to notice
  }
}

TEST(LootBox, SlidesBackToItsAnchorAtHalfTheGapAFrame) {
  BoxOnFloor t;
  ASSERT_TRUE(t.box->holdingPosition);
  eg::Node& n = t.box->node();
  n.setPosition(n.position() + eg::Vec3{1, 0, 0});
  t.s.frames(1);
  EXPECT_NEAR(n.position().x - t.box->anchorX, 0.5f, 0.05f);
  t.s.frames(1);
  EXPECT_NEAR(n.position().x - t.box->anchorX, 0.25f, 0.05f);
}

TEST(LootBox, TheFirstLevelsBoxesTakeTheirPayoutFromTheirRecords) {
  PlayScene s;
  s.frames(1);
  const std::vector<LootBox*> boxes = s.h.world.findComponents<LootBox>();
  ASSERT_EQ(boxes.size(), 2u);
  for (const LootBox* box : boxes) {
    EXPECT_EQ(box->hitCoins, 8);
    EXPECT_EQ(box->explosionCoinCount, 7);
    EXPECT_NE(box->smokeEffect, nullptr);
    EXPECT_EQ(box->cubeDebris.size(), box->cubeDebrisRigidBodies.size());
  }
}
