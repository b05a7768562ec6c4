// Letters, stars and panels built from their templates: the shakes' pass
// counts and ranges, the fall, the jiggle about rest, the stars' appearance
// and the set-up colours.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ui_letters.h"
#include "content/ui_panels.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "state/app_state.h"
#include "support/headless.h"

namespace {

using eg::Vec3;

// Without a physics system a body keeps exactly the spin it is given, so
// every change seen between frames is one step of a shake.
class LettersTest : public ::testing::Test {
protected:
  LettersTest() { AppState::resetForNewProcess(); }
  ~LettersTest() override { h.world.destroyAll(); }

  // Frames run, and spins seen, until `letter`'s node goes inactive or `limit`.
  struct Watch {
    int spinChanges = 0;
    int frames = 0;
    Vec3 first{0};
  };
  Watch watchSpins(eg::RigidBody& body, int limit) {
    Watch w;
    Vec3 last = body.angularVelocity();
    while (w.frames < limit && body.node().activeInHierarchy()) {
      h.frames(1);
      ++w.frames;
      const Vec3 now = body.angularVelocity();
      if (now != last) {
        if (w.spinChanges++ == 0) w.first = now;
        last = now;
      }
    }
    return w;
  }

  eg::test::Headless h;
  eg::Node& root = content::ui::node(h.world, nullptr, "MenuRoot");
};

TEST_F(LettersTest, BannerShakesMakeFortyThreePassesOfFourSpins) {
  content::LetterBanner banner =
      content::makeLetterBanner(root, "Banner", "BOSS FIGHT!", content::kBossFightBannerColor);
  banner.holder.setActive(true);
  h.frames(1);
  ShakyLetter& letter = *banner.letters.front();
  auto& body = *letter.get<eg::RigidBody>();

  letter.startRoutine(letter.wiggleRoutine());
  // The first step runs inside the start: x in 0.2 f..2.2 f, z in 0.5 f..3 f with f = 0.5.
  const Vec3 first = body.angularVelocity();
  EXPECT_GE(first.x, 0.1f);
  EXPECT_LE(first.x, 1.1f);
  EXPECT_GE(first.z, 0.25f);
  EXPECT_LE(first.z, 1.5f);
  EXPECT_EQ(first.y, 0);
  h.frames(1);
  EXPECT_EQ(body.angularVelocity(), first);  // held for at least 0.02 s
  const Watch w = watchSpins(body, 2000);
  EXPECT_EQ(w.spinChanges + 1, 43 * 4);
  EXPECT_EQ(w.first, -first);  // the second step reverses the first

  letter.startRoutine(letter.wiggleMoreRoutine());
  EXPECT_EQ(watchSpins(body, 2000).spinChanges + 1, 43 * 4);
}

TEST_F(LettersTest, ABannerComesBackAtRestAndItsPanelTakesItsColour) {
  content::LetterBanner banner =
      content::makeLetterBanner(root, "Banner", "SIDE CANNONS!", content::kSideCannonBannerColor);
  EXPECT_FALSE(banner.holder.activeSelf());
  EXPECT_EQ(banner.letters.size(), 12u);  // the space is no letter
  banner.holder.setActive(true);
  h.frames(1);
  EXPECT_EQ(banner.bgPanel.mesh->mesh()->colors().front(), content::kSideCannonBannerColor);

  ShakyLetter& letter = *banner.letters[3];
  const eg::Quat rest = letter.node().localRotation();
  letter.node().setLocalEulerAngles({20, 0, 35});  // as a shake might leave it
  letter.get<eg::RigidBody>()->setAngularVelocity({1, 0, 2});
  banner.holder.setActive(false);
  banner.holder.setActive(true);
  EXPECT_EQ(letter.node().localRotation(), rest);
  EXPECT_EQ(letter.get<eg::RigidBody>()->angularVelocity(), Vec3{0});
}

TEST_F(LettersTest, IntroLettersShakeLessFromLevelFourThenFallAndHide) {
  struct Case {
    int level;
    int nonZeroPasses;  // the first pass has f = 0 and sets no spin
  };
  for (Case c : {Case{2, 20}, Case{4, 5}}) {
    SCOPED_TRACE(c.level);
    AppState::currentLevelNumber = c.level;
    auto letters = content::makeIntroWord(root, "Intro", "GO", Vec3{0});
    ASSERT_EQ(letters.size(), 2u);
    auto& body = *letters[0]->get<eg::RigidBody>();
    EXPECT_FALSE(body.useGravity());
    // Shake, then the fling: the velocity is set once the spins are done.
    int frames = 0;
    Watch w;
    while (body.velocity() == Vec3{0} && frames < 2000) {
      const Watch step = watchSpins(body, 1);
      w.spinChanges += step.spinChanges;
      ++frames;
    }
    EXPECT_EQ(w.spinChanges, c.nonZeroPasses * 4);
    EXPECT_TRUE(body.useGravity());
    const Vec3 v = body.velocity();
    EXPECT_GE(v.y, 1);
    EXPECT_LE(v.y, 2);
    EXPECT_LE(std::abs(v.x), 1.5f);
    EXPECT_LE(std::abs(v.z), 1.5f);
    // Two seconds of game time after the fling the letter is gone.
    h.frames(119);
    EXPECT_TRUE(letters[0]->node().activeSelf());
    h.frames(2);
    EXPECT_FALSE(letters[0]->node().activeSelf());
    root.find("Intro")->destroy();
  }
}

TEST_F(LettersTest, JigglingTurnsBySmallStepsAndComesBackEveryTwelveFrames) {
  auto title = content::makeTitlePanel(root, "EDGE\nGUNNER");
  eg::Node& text = title.titleText.node();
  const Vec3 rest = text.eulerAngles();
  int frame = 0;
  while (text.eulerAngles() == rest && frame < 60) {
    h.frames(1);
    ++frame;
  }
  EXPECT_GE(frame, 12);  // after 0.2 to 0.4 s of game time
  EXPECT_LE(frame, 25);
  const Vec3 step = text.eulerAngles() - rest;
  EXPECT_GE(step.x, 0.02f - 1e-4f);
  EXPECT_LE(step.x, 0.22f + 1e-4f);
  EXPECT_GE(step.z, 0.1f - 1e-4f);
  EXPECT_LE(step.z, 0.5f + 1e-4f);
  // Each twelve-frame cycle ends where it began.
  h.frames(11);
  for (int cycle = 0; cycle < 5; ++cycle) {
    const Vec3 e = text.eulerAngles();
    EXPECT_NEAR(eg::wrapDegrees(e.x - rest.x + 180) - 180, 0, 1e-2f) << cycle;
    EXPECT_NEAR(eg::wrapDegrees(e.z - rest.z + 180) - 180, 0, 1e-2f) << cycle;
    h.frames(12);
  }
}

TEST_F(LettersTest, StarsGrowInSpinningEachTimeTheyShow) {
  content::StarHolderParts parts = content::makeStarHolder(root);
  eg::Node& star = parts.stars[1]->node();
  const Vec3 full = Vec3{0.9f};
  EXPECT_EQ(star.localScale(), Vec3{0.01f});
  h.frames(1);
  EXPECT_EQ(parts.stars[1]->mesh->mesh()->colors().front(), StarHolder::kStarYellow);
  EXPECT_EQ(parts.holder.get<StarHolder>()->bg->mesh()->colors().front(), AppState::uiPanelBgColor);

  // Waits 2.5 to 4 s of game time, then 74 frames of growth to within about
  // 0.1 % of full size (the last step leaves 0.91^73 of the way).
  h.frames(148);
  EXPECT_EQ(star.localScale(), Vec3{0.01f});
  h.frames(240 + 74 - 148);
  EXPECT_NEAR(star.localScale().x, full.x, full.x * 0.0011f);

  // Hidden and shown again: it grows from 0.01 of the scale it had.
  const Vec3 shown = star.localScale();
  parts.holder.setActive(false);
  parts.holder.setActive(true);
  EXPECT_EQ(star.localScale(), Vec3{0.01f});
  h.frames(240 + 75);
  EXPECT_NEAR(star.localScale().x, shown.x, shown.x * 0.0011f);
}

TEST_F(LettersTest, AStarHiddenWhileStillTinyComesBackAtItsFullSize) {
  content::StarHolderParts parts = content::makeStarHolder(root);
  h.frames(10);
  parts.holder.setActive(false);  // the intro hides the panel before any star grew
  parts.holder.setActive(true);
  h.frames(240 + 75);
  EXPECT_NEAR(parts.stars[0]->node().localScale().x, 0.7f, 0.7f * 0.0011f);
}

TEST_F(LettersTest, TheGunPictureIsPaintedInShadesOfItsTwoColours) {
  IntroScreenGunGraphic& gun = content::makeIntroScreenGunGraphic(root);
  h.frames(1);
  for (auto [mesh, base] : {std::pair{gun.cubeMesh, gun.cubeColor}, {gun.cylinderMesh, gun.cylinderColor}}) {
    const auto& colours = mesh->mesh()->colors();
    ASSERT_FALSE(colours.empty());
    bool varied = false;
    for (const eg::Color& c : colours) {
      EXPECT_NEAR(c.r, base.r, 0.0201f);
      EXPECT_NEAR(c.g, base.g, 0.0201f);
      EXPECT_NEAR(c.b, base.b, 0.0201f);
      EXPECT_EQ(c.a, 1);
      varied = varied || c != colours.front();
    }
    EXPECT_TRUE(varied);
  }
}

}  // namespace
