// Player bullets from the play scene's pool: mottled colours, the mass rule
// and the block-hit sound's 0.2 s rule.
#include <gtest/gtest.h>

#include "actors/bullet.h"
#include "content/sounds.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "fx/sound_manager.h"
#include "play/play_scene_fixture.h"

using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {
// A scene past the hold-off, gun held still, with the pool's first bullet.
struct WithBullets : PlayScene {
  WithBullets() : PlayScene({.state = GS::died}) {
    frames(1);
    PlayScene::gun().forwardSpeed = 0;
    frames(150);
  }
  Bullet& launch() {
    auto& c = PlayScene::controller();
    const int slot = c.shotIndex;
    c.fireBullet(*c.bulletSpawnPoint, false);
    frames(1);  // its set-up runs at its first activation
    return *c.bullets[slot]->get<Bullet>();
  }
};

// A contact as physics reports it, with something on `layer`.
struct Touch {
  Touch(PlayScene& s, int layer) : node(s.h.world.createNode("Other")) {
    node.setLayer(layer);
    contact.otherCollider = &node.add<eg::BoxCollider>();
  }
  eg::Node& node;
  eg::Contact contact;
};
}  // namespace

TEST(Bullet, HeavierWithEachDeathSinceTheLastCompletedLevel) {
  const struct {
    int deaths;
    float factor;
  } cases[] = {{0, 1}, {5, 1.45f}, {10, 1.9f}};
  for (const auto& k : cases) {
    WithBullets s;
    const float templateMass = PlayScene::controller().bulletRigidBodies[0]->mass();
    AppState::deathsSinceLastLevelCompletion = k.deaths;
    Bullet& b = s.launch();
    EXPECT_FLOAT_EQ(b.body->mass(), templateMass * k.factor) << k.deaths;
    // Only the first launch counts.
    for (int i = 0; i < 100; ++i) PlayScene::controller().fireBullet(*PlayScene::controller().bulletSpawnPoint, false);
    s.frames(1);
    EXPECT_FLOAT_EQ(b.body->mass(), templateMass * k.factor) << k.deaths;
  }
}

TEST(Bullet, EachVertexWithinTwoHundredthsOfTheBaseColourAndOpaque) {
  WithBullets s;
  Bullet& pooled = *PlayScene::controller().bullets[0]->get<Bullet>();
  pooled.sphereColor = {0.5f, 0.2f, 0.9f, 0.3f};
  Bullet& b = s.launch();
  ASSERT_EQ(&b, &pooled);
  for (auto [renderer, base] : {std::pair{b.sphereMesh, b.sphereColor}, std::pair{b.ringMesh, b.ringColor}}) {
    ASSERT_TRUE(renderer->ownsMesh());
    bool anyDiffers = false;
    for (const eg::Color& c : renderer->mesh()->colors()) {
      EXPECT_LE(std::abs(c.r - base.r), 0.02f + 1e-6f);
      EXPECT_LE(std::abs(c.g - base.g), 0.02f + 1e-6f);
      EXPECT_LE(std::abs(c.b - base.b), 0.02f + 1e-6f);
      EXPECT_EQ(c.a, 1);
      anyDiffers |= c.r != base.r;
    }
    EXPECT_TRUE(anyDiffers);
  }
}

TEST(Bullet, KnocksOnBlocksAtMostOnceInAFifthOfASecond) {
  WithBullets s;
  content::createSoundManager(s.h.world);
  s.frames(1);
  SoundManager& sound = *SoundManager::staticRef;
  Bullet& b = s.launch();
  Touch block(s, 0), bomb(s, 13);

  const int before = sound.blockHitAudioSourceIndex;
  b.onContactBegin(bomb.contact);  // not a block: that target sounds itself
  EXPECT_EQ(sound.blockHitAudioSourceIndex, before);
  for (int i = 0; i < 3; ++i) {
    b.onContactBegin(block.contact);
    s.frames(2);
  }
  EXPECT_EQ(sound.blockHitAudioSourceIndex, (before + 1) % 4);
  s.frames(6);  // 0.2 s of game time is 6 frames at time scale 2
  b.onContactBegin(block.contact);
  EXPECT_EQ(sound.blockHitAudioSourceIndex, (before + 2) % 4);
}

TEST(Bullet, ABulletSwitchedOffByTheContactIsFreeToKnockAtItsNextLaunch) {
  WithBullets s;
  Bullet& b = s.launch();
  Touch block(s, 0);
  b.node().setActive(false);  // a target took it in the same contact
  b.onContactBegin(block.contact);
  EXPECT_TRUE(b.canMakeBlockHitSound);

  // Switched off inside its 0.2 s: the next launch starts free again.
  b.node().setActive(true);
  b.onContactBegin(block.contact);
  EXPECT_FALSE(b.canMakeBlockHitSound);
  b.node().setActive(false);
  s.frames(10);
  b.node().setActive(true);
  EXPECT_TRUE(b.canMakeBlockHitSound);
}
