#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/platform/attribution.h"
#include "engine/platform/key_value_store.h"
#include "state/app_state.h"
#include "state/loading_spinner.h"
#include "support/headless.h"

namespace {
struct Startup {
  explicit Startup(int storedHighest) {
    AppState::resetForNewProcess();
    if (storedHighest > 0) store->setInt(AppState::key_highestLevelCompleted, storedHighest);
    eg::KeyValueStore::setCurrent(store.get());
    eg::Attribution::setCurrent(&attribution);
    content::registerScenes();
    h.world.loadSceneNow(content::kStartupScene);
  }
  ~Startup() {
    eg::KeyValueStore::setCurrent(nullptr);
    eg::Attribution::setCurrent(nullptr);
  }
  std::unique_ptr<eg::KeyValueStore> store = eg::KeyValueStore::inMemory();
  eg::DesktopAttribution attribution;
  eg::test::Headless h;
};
}  // namespace

TEST(Startup, FreshInstallLoadsThePlaySceneAfterAboutPointThreeSeconds) {
  Startup s(0);
  int frames = 0;
  while (s.h.world.sceneName() == content::kStartupScene && frames < 100) {
    s.h.frames(1);
    ++frames;
  }
  EXPECT_EQ(s.h.world.sceneName(), content::kPlayScene);
  EXPECT_NEAR(frames / 60.0, 0.3, 0.03);
  EXPECT_EQ(AppState::getCurrentLevelNumnberUnaltered(), 1);
  EXPECT_EQ(AppState::deathsSinceLastLevelCompletion, 0);
  EXPECT_EQ(AppState::PlayerId().size(), 36u);

  using K = eg::AttributionCall::Kind;
  const auto& calls = s.attribution.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, K::setDeveloperKey);
  EXPECT_EQ(calls[1].kind, K::setAppIdentifier);
  EXPECT_EQ(calls[2].kind, K::init);
  EXPECT_EQ(calls[2].first, calls[0].first);
}

TEST(Startup, ShotHelpFromLevelThree) {
  const std::pair<int, int> cases[] = {{1, 0}, {2, 4}, {7, 4}};
  for (auto [highest, deaths] : cases) {
    Startup s(highest);
    s.h.frames(30);
    EXPECT_EQ(AppState::getCurrentLevelNumnberUnaltered(), highest + 1);
    EXPECT_EQ(AppState::deathsSinceLastLevelCompletion, deaths) << highest;
  }
}

TEST(LoadingSpinner, StepsOnTheFirstFrameAfterEachTenthOfASecond) {
  eg::test::Headless h;
  eg::Node& n = h.world.createNode("spinner");
  auto& spinner = n.add<LoadingSpinner>();
  // Frames of 0.05 s: the position advances on every third frame (0.15 > 0.1).
  for (int frame = 1; frame <= 6; ++frame) {
    h.engine.frame(0.05f);
    EXPECT_EQ(spinner.step, frame / 3) << frame;
  }
  EXPECT_NEAR(n.localEulerAngles().z, 30, 1e-3);
}
