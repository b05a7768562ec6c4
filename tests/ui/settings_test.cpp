// The settings page's switches on their real layout, and the choices
// surviving a restart of the game on a real store file.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "content/scenes.h"
#include "content/settings_page.h"
#include "content/sounds.h"
#include "engine/core/log.h"
#include "engine/platform/haptics.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/temp_dir.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "fx/sound_manager.h"
#include "state/app_state.h"
#include "state/player_preferences.h"
#include "state/scene_names.h"
#include "support/headless.h"
#include "ui/settings_page.h"

namespace {

// One run of the game on the store file in `dir`: its own store, haptics and world.
struct GameRun {
  explicit GameRun(const eg::test::TempDir& dir) : store(eg::KeyValueStore::open(dir.file("store.db"))) {
    AppState::resetForNewProcess();
    eg::KeyValueStore::setCurrent(store.get());
    eg::Haptics::setCurrent(&haptics);
  }
  ~GameRun() {
    h.world.destroyAll();
    eg::Haptics::setCurrent(nullptr);
    eg::KeyValueStore::setCurrent(nullptr);
  }
  // The page as the play scene builds it, with a sound manager to switch.
  SettingsToggle& toggle(SettingsToggle::Setting which) {
    if (!page) {
      content::createSoundManager(h.world);
      page = &content::settingsPageScreen(h.world.createNode("Menu"));
      h.frames(1);
    }
    for (SettingsToggle* t : h.world.findComponents<SettingsToggle>())
      if (t->setting == which) return *t;
    throw std::runtime_error("no such switch");
  }

  std::unique_ptr<eg::KeyValueStore> store;
  eg::DesktopHaptics haptics;
  eg::test::Headless h;
  eg::Node* page = nullptr;
};

using S = SettingsToggle::Setting;

}  // namespace

TEST(SettingsPage, SwitchesStoreApplyAndShowTheirState) {
  eg::test::TempDir dir;
  GameRun run(dir);
  SettingsToggle& sound = run.toggle(S::soundEffects);
  SettingsToggle& vibration = run.toggle(S::vibration);
  EXPECT_EQ(sound.stateText->text(), "ON");
  EXPECT_GT(sound.knob->localPosition().x, 0);

  eg::log::Capture log;
  sound.onPress();
  EXPECT_TRUE(log.contains("SETTING CHANGED: SOUND EFFECTS OFF"));
  EXPECT_EQ(run.store->getInt(PlayerPreferences::key_soundEffectsOn, -1), 0);
  EXPECT_FALSE(SoundManager::staticRef->soundEffectsOn);
  EXPECT_EQ(sound.stateText->text(), "OFF");
  EXPECT_LT(sound.knob->localPosition().x, 0);
  EXPECT_EQ(sound.trackMesh->mesh()->colors().front(), SettingsToggle::kOffColor);

  vibration.onPress();
  EXPECT_FALSE(run.haptics.enabled());
  run.haptics.reset();
  vibration.onPress();  // back on: answered with a tick
  EXPECT_TRUE(run.haptics.enabled());
  EXPECT_EQ(run.haptics.count(eg::HapticKind::selection), 1);
  EXPECT_EQ(run.store->getInt(PlayerPreferences::key_vibrationOn, -1), 1);

  AppState::controlsEnabled = false;
  sound.onPress();
  EXPECT_TRUE(log.contains("Controls disabled"));
  EXPECT_EQ(sound.stateText->text(), "OFF");
}

TEST(SettingsPage, ChoicesSurviveARestart) {
  eg::test::TempDir dir;
  {
    GameRun first(dir);
    first.toggle(S::soundEffects).onPress();
    first.toggle(S::vibration).onPress();
  }
  GameRun second(dir);
  EXPECT_TRUE(second.haptics.enabled());  // until the start-up applies the stored choice
  content::registerScenes();
  second.h.world.loadSceneNow(GameScenes::kStartup);
  for (int i = 0; i < 60 && second.h.world.sceneName() != GameScenes::kPlay; ++i) second.h.frames(1);
  ASSERT_EQ(second.h.world.sceneName(), GameScenes::kPlay);
  ASSERT_NE(SoundManager::staticRef, nullptr);
  EXPECT_FALSE(SoundManager::staticRef->soundEffectsOn);
  EXPECT_FALSE(second.haptics.enabled());
  EXPECT_FALSE(PlayerPreferences::soundEffectsOn());
  EXPECT_FALSE(PlayerPreferences::vibrationOn());
}

// The swing row: minus and plus step by 10 between 50% and 200%, stored at
// once and kept over a restart; a damaged stored value reads as the nearest
// allowed one.
TEST(SettingsPage, SwingSensitivityStepsWithinItsRangeAndIsStored) {
  eg::test::TempDir dir;
  {
    GameRun run(dir);
    run.toggle(S::soundEffects);  // builds the page
    SwingSensitivityButton *down = nullptr, *up = nullptr;
    for (SwingSensitivityButton* b : run.h.world.findComponents<SwingSensitivityButton>())
      (b->step < 0 ? down : up) = b;
    ASSERT_TRUE(down && up);
    EXPECT_EQ(up->valueText->text(), "100%");
    up->onPress();
    EXPECT_EQ(up->valueText->text(), "110%");
    EXPECT_EQ(run.store->getInt(PlayerPreferences::key_swingSensitivity, -1), 110);
    for (int i = 0; i < 20; ++i) up->onPress();
    EXPECT_EQ(PlayerPreferences::swingSensitivityPercent(), 200);
    for (int i = 0; i < 20; ++i) down->onPress();
    EXPECT_EQ(PlayerPreferences::swingSensitivityPercent(), 50);
    EXPECT_EQ(down->valueText->text(), "50%");
  }
  GameRun second(dir);
  EXPECT_EQ(PlayerPreferences::swingSensitivityPercent(), 50);
  for (auto [stored, read] : {std::pair{0, 50}, {-40, 50}, {130, 130}, {999, 200}}) {
    second.store->setInt(PlayerPreferences::key_swingSensitivity, stored);
    EXPECT_EQ(PlayerPreferences::swingSensitivityPercent(), read) << stored;
  }
}
