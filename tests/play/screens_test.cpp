// The side screens' slides and guards, the selected-gun event and the
// banners, on the real play scene, headless.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/render/text_mesh.h"
#include "play/play_scene_fixture.h"
#include "ui/generic_meter.h"
#include "ui/gun_wall.h"
#include "ui/letters.h"

using eg::test::PlayScene;

namespace {

float holderX() { return PlayScene::controller().screensHolder->localPosition().x; }

// Long enough for any slide to settle (they step on scaled time at time scale 2).
void settle(PlayScene& s) { s.frames(120); }

}  // namespace

TEST(SideScreens, GunWallSlidesInOnceAndOutThenHides) {
  PlayScene s;
  s.frames(1);
  auto& c = PlayScene::controller();
  EXPECT_FALSE(c.gunwallScreen->activeSelf());

  AppState::CoinCount(40);
  c.openGunwall();
  EXPECT_TRUE(c.gunwallOpen);
  EXPECT_TRUE(c.gunwallScreen->activeSelf());
  EXPECT_FALSE(c.settingsScreen->activeSelf());
  EXPECT_EQ(c.gunwallCoinUI->CoinText->text(), "40");
  // It overshoots past -1 before it settles there exactly.
  float leftmost = 0;
  for (int i = 0; i < 120; ++i) {
    s.frames(1);
    leftmost = std::min(leftmost, holderX());
  }
  EXPECT_LT(leftmost, -1.0f);
  EXPECT_GE(leftmost, -1.026f);
  EXPECT_EQ(c.screensHolder->localPosition(), (eg::Vec3{-1, 0, 0}));

  // A second open does nothing: no slide, no refresh of the coins.
  AppState::CoinCount(41);
  c.openGunwall();
  s.frames(1);
  EXPECT_EQ(holderX(), -1);
  EXPECT_EQ(c.gunwallCoinUI->CoinText->text(), "40");

  c.closeGunwall();
  EXPECT_FALSE(c.gunwallOpen);
  s.frames(3);
  EXPECT_TRUE(c.gunwallScreen->activeSelf());  // hidden only once the slide is over
  settle(s);
  EXPECT_EQ(holderX(), 0);
  EXPECT_FALSE(c.gunwallScreen->activeSelf());
}

TEST(SideScreens, ClosingWhatIsNotOpenDoesNothing) {
  PlayScene s;
  s.frames(1);
  auto& c = PlayScene::controller();
  c.screensHolder->setLocalPosition({0.3f, 0, 0});
  c.closeGunwall();
  c.closeSettingsPage();
  settle(s);
  EXPECT_EQ(holderX(), 0.3f);
}

TEST(SideScreens, SettingsPageSlidesToThreeQuartersAndBack) {
  PlayScene s;
  s.frames(1);
  auto& c = PlayScene::controller();
  c.openSettingsPage();
  EXPECT_TRUE(c.settingsPageOpen);
  EXPECT_TRUE(c.settingsScreen->activeSelf());
  settle(s);
  EXPECT_EQ(holderX(), -0.75f);
  c.closeSettingsPage();
  s.frames(3);
  EXPECT_TRUE(c.settingsScreen->activeSelf());
  settle(s);
  EXPECT_EQ(holderX(), 0);
  EXPECT_FALSE(c.settingsScreen->activeSelf());
}

TEST(SideScreens, GunWallOverTheSettingsPageLeavesItsFlagSet) {
  PlayScene s;
  s.frames(1);
  auto& c = PlayScene::controller();
  c.openSettingsPage();
  settle(s);
  c.openGunwall();
  EXPECT_FALSE(c.settingsScreen->activeSelf());  // hidden at once
  EXPECT_GT(holderX(), -0.1f);                   // the slide starts again from 0
  EXPECT_TRUE(c.settingsPageOpen);
  settle(s);
  EXPECT_EQ(holderX(), -1);
  // The settings page's back button still slides from -0.75 to 0.
  c.closeSettingsPage();
  EXPECT_FALSE(c.settingsPageOpen);
  EXPECT_GT(holderX(), -0.8f);
  EXPECT_LT(holderX(), -0.7f);
  settle(s);
  EXPECT_EQ(holderX(), 0);
}

TEST(SelectedGunEvent, RedrawsTheGunsMeterThenCallsListenersInOrder) {
  PlayScene s;
  s.frames(2);
  auto& c = PlayScene::controller();
  ASSERT_NE(c.GunsUnlockedMeter->GetMeterData(), nullptr);
  EXPECT_EQ(c.GunsUnlockedMeter->GetMeterData()->CurrentAmount, 1);
  std::vector<int> calls;
  c.registerListenerForGunChange([&] { calls.push_back(1); });
  c.registerListenerForGunChange([&] {
    calls.push_back(2);
    EXPECT_EQ(c.GunsUnlockedMeter->GetMeterData()->CurrentAmount, 3);  // the meter first
  });
  AppState::UnlockGun(GunTypes::GUN4);
  AppState::UnlockGun(GunTypes::GUN2);
  c.invokeGunChange();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(Banners, GrowShakeAndShrinkAway) {
  PlayScene s;
  s.frames(1);
  auto& c = PlayScene::controller();
  // A banner of one letter and its panel, each with the body its shake spins.
  eg::Node& holder = s.h.world.createNode("TestBanner");
  const auto letter = [&](const char* name) {
    eg::Node& n = s.h.world.createNode(name, &holder);
    n.add<eg::RigidBody>().setUseGravity(false);
    return &n.add<ShakyLetter>();
  };
  c.sideCannonLetterHolder = &holder;
  c.sideCannonPowerupLetters = {letter("S")};
  c.sideCannonLetterBgPanel = letter("Panel");
  holder.setActive(false);

  c.showSideCannonText();
  EXPECT_TRUE(holder.activeSelf());
  EXPECT_FLOAT_EQ(holder.localScale().x, 1.0f / 13);
  s.frames(12);
  EXPECT_FLOAT_EQ(holder.localScale().x, 1);
  s.frames(2);
  EXPECT_NE(c.sideCannonPowerupLetters[0]->get<eg::RigidBody>()->angularVelocity(), eg::Vec3{0});
  // 0.95 s of real time (57 frames), then ten shrinking frames.
  s.frames(56);
  EXPECT_FLOAT_EQ(holder.localScale().x, 1);
  s.frames(6);
  EXPECT_LT(holder.localScale().x, 1);
  s.frames(10);
  EXPECT_FALSE(holder.activeSelf());
}
