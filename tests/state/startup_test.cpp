/*
 * Loads the startup scene in a headless world and checks what it leaves behind: the next scene,
 * the progress and player id in AppState, and the calls recorded by attribution. The tests of that
 * scene share one fixture, which puts a fresh in-memory store and attribution in the process-wide
 * slots before the load and empties them afterwards. The spinner is stepped alone on a bare node,
 * and also rendered offscreen with the scene.
 */
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/platform/attribution.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "state/app_state.h"
#include "state/loading_spinner.h"
#include "state/scene_names.h"
#include "support/headless.h"

namespace {
struct Startup {
  explicit Startup(int storedHighest) {
    AppState::resetForNewProcess();
    // Zero leaves the key unset, which is how a fresh install looks.
    if (storedHighest > 0) store->setInt(AppState::key_highestLevelCompleted, storedHighest);
    eg::KeyValueStore::setCurrent(store.get());
    eg::Attribution::setCurrent(&attribution);
    content::registerScenes();
    h.world.loadSceneNow(GameScenes::kStartup);
  }
  ~Startup() {
    // The slots point at members, so they are emptied here, before the members themselves are
    // destroyed.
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
  while (s.h.world.sceneName() == GameScenes::kStartup && frames < 100) {
    s.h.frames(1);
    ++frames;
  }
  EXPECT_EQ(s.h.world.sceneName(), GameScenes::kPlay);
  // The tolerance accepts 17 to 19 frames: 18 / 60 is 0.3, while 16 or 20 miss by 0.033.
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
  // Stored highest level, then the deaths expected: 2 done means level 3, which starts at 4.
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
    // Frame 5 must still read 1, so the 0.05 s left over at frame 3 is dropped, not carried on.
    EXPECT_EQ(spinner.step, frame / 3) << frame;
  }
  EXPECT_NEAR(n.localEulerAngles().z, 30, 1e-3);
}

// The 0.3 s before the play scene shows the busy dots on the sky, not a black window.
TEST(Startup, DrawsTheSpinnerWhileItWaits) {
  auto context = eg::GraphicsContext::openOffscreen(540, 960);
  ASSERT_TRUE(context) << "no offscreen OpenGL 3.3 context";
  Startup s(0);
  eg::Screen::setSize(540, 960);
  eg::Renderer renderer(s.h.world, *context);
  renderer.setDrawsToWindow(false);
  s.h.frames(3);
  ASSERT_EQ(s.h.world.sceneName(), GameScenes::kStartup);
  const eg::Image picture = renderer.drawToImage(540, 960);
  int light = 0, sky = 0;
  for (int y = 430; y < 530; ++y)
    for (int x = 220; x < 320; ++x) {
      const eg::Color p = picture.pixel(x, y);
      light += p.r > 0.6f && p.g > 0.6f && p.b > 0.6f;
      sky += p.b > p.r + 0.1f;
    }
  EXPECT_GT(light, 40) << "the dots";
  // More than half of the 10,000 central pixels must count as sky.
  EXPECT_GT(sky, 5000) << "on the sky";
}
