// The classic level mode: which file it reads, world placement without
// chaining, walls, level settings, block masses, enemy guns' record fields
// and the next-level button.
#include <gtest/gtest.h>

#include "actors/block.h"
#include "actors/enemy_gun.h"
#include "actors/track_pieces.h"
#include "content/collision_layers.h"
#include "content/scenes.h"
#include "content/templates.h"
#include "engine/core/log.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "level/level_loader.h"
#include "state/app_state.h"
#include "support/headless.h"
#include "temp_assets.h"

namespace {

// As the world is used by the physics system, h is declared first and destroyed last of the two.
struct Classic : ::testing::Test {
  eg::test::TempAssets assets;
  eg::test::Headless h;
  eg::PhysicsSystem physics{h.world};
  void SetUp() override {
    AppState::resetForNewProcess();
    content::applyCollisionLayers();
    // A static flag that outlives a test; left set, it would send the next loader to level 0.
    LevelLoader::forceLevelZero = false;
  }
  void TearDown() override {
    AppState::resetForNewProcess();
    LevelLoader::forceLevelZero = false;
  }
  // Adds the loader without starting it. The level is built once the world starts its pending
  // components, so a test can still set the level number or capture the log after this call.
  LevelLoader& loader(bool testingSnippet) {
    auto& l = h.world.createNode("LevelLoader").add<LevelLoader>();
    l.templates = content::levelTemplates();
    l.testingShooterSnippet = testingSnippet;
    return l;
  }
  std::vector<eg::Node*> named(const std::string& name) const {
    std::vector<eg::Node*> out;
    for (eg::Node* n : h.world.nodes())
      if (n->name() == name) out.push_back(n);
    return out;
  }
};

// A cube with uneven scale, a turn and a mass multiplier of 0.5, then an end marker turned by 90
// degrees at z 40. Where snippets are chained, that marker would move what follows and bring an
// end piece.
const char* kCubeAndMarkers =
    "4,2,3,4,0,90,0,1,1,5,0.2,0.4,0.6,0.5,0,0,0,0,0,;\n"
    "38,1,1,1,0,90,0,0,0,40,1,1,1,0,0,0,0,0,0,;\n";

}  // namespace

TEST_F(Classic, ASnippetUnderTestIsBuiltInWorldCoordinates) {
  assets.snippet("1066", kCubeAndMarkers);
  // In snippet mode the level number is used directly as the snippet's name.
  AppState::currentLevelNumber = 1066;
  LevelLoader& l = loader(true);
  EXPECT_EQ(l.levelResourceName(), "ShooterSnippets/1066");
  h.world.startPending();
  const auto cubes = named("Cube");
  ASSERT_EQ(cubes.size(), 1u);
  EXPECT_NEAR(cubes[0]->position().x, 1, 1e-4f);
  EXPECT_NEAR(cubes[0]->position().z, 5, 1e-4f);
  EXPECT_NEAR(cubes[0]->eulerAngles().y, 90, 1e-3f);
  // The x scale is applied to all axes, so 2, 3, 4 in the record becomes 2.
  EXPECT_EQ(cubes[0]->localScale(), eg::Vec3{2});
  const Block& b = *cubes[0]->get<Block>();
  EXPECT_EQ(b.baseColor, (eg::Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_FLOAT_EQ(b.baseMass, 0.5f);  // the multiplier applies in snippet mode
  EXPECT_TRUE(named("EndPiece").empty());
}

TEST_F(Classic, ClassicLevelsReadLevelScriptsAndKeepTemplateMasses) {
  assets.classicLevel("3", kCubeAndMarkers);
  // Levels past 32 start over: 35 - 32 = 3, so the file written above as "3" is the one read.
  AppState::currentLevelNumber = 35;  // cycled into 1 to 32
  loader(false);
  h.world.startPending();
  ASSERT_EQ(named("Cube").size(), 1u);
  // The record asks for 0.5, but outside snippet mode the template's 1 stays.
  EXPECT_FLOAT_EQ(named("Cube")[0]->get<Block>()->baseMass, 1.0f);
}

TEST_F(Classic, EnemyGunsTakeTheirRecordsSpeedAndInterval) {
  // The 18 is the bullet speed and the 110 the frames between shots. The second gun has 0 in both
  // places, which counts as not set.
  assets.classicLevel("3",
                      "40,1,1,1,0,180,0,2.6,0,20,1,1,1,18,0,0,110,0,0,;\n"
                      "40,1,1,1,0,180,0,-2.6,0,30,1,1,1,0,0,0,0,0,0,;\n");
  AppState::currentLevelNumber = 3;
  loader(false);
  eg::log::Capture log;
  h.world.startPending();
  const auto guns = named("EnemyGun");
  ASSERT_EQ(guns.size(), 2u);
  const EnemyGun& set = *guns[0]->get<EnemyGun>();
  EXPECT_FLOAT_EQ(set.bulletSpeed, 18);
  EXPECT_EQ(set.framesBetweenShots, 110);
  // A record without a speed or an interval keeps the defaults, and says so.
  const EnemyGun& unset = *guns[1]->get<EnemyGun>();
  EXPECT_FLOAT_EQ(unset.bulletSpeed, EnemyGun::kDefaultBulletSpeed);
  EXPECT_EQ(unset.framesBetweenShots, EnemyGun::kDefaultFramesBetweenShots);
  // One message covers the record, although both of its values are missing.
  EXPECT_EQ(log.count("Enemy gun record"), 1);
}

TEST_F(Classic, ForcingLevelZeroWinsOnceAndClears) {
  AppState::currentLevelNumber = 1066;
  LevelLoader::forceLevelZero = true;
  LevelLoader& l = loader(true);
  // Asking for the name uses up the flag, so the call has a side effect: the first answer is level
  // 0, and the second falls back to the snippet.
  EXPECT_EQ(l.levelResourceName(), "LevelScripts/0");
  EXPECT_FALSE(LevelLoader::forceLevelZero);
  EXPECT_EQ(l.levelResourceName(), "ShooterSnippets/1066");
}

TEST_F(Classic, LevelSettingsAndWalls) {
  // The first record holds the level settings: its colour goes to both background and fog, and 90,
  // 60, 40 are the times for one, two and three stars. The walls' 1 and 2 are tenths of an
  // oscillation speed, giving 0.1 and 0.2.
  assets.classicLevel("1",
                      "20,1,1,1,0,0,0,0,0,0,0.1,0.2,0.3,0,0,0,90,60,40,;\n"
                      "1,1,1,1,0,0,0,-3,0,10,0.9,0.1,0.1,2,0,0,1,0,0,;\n"
                      "1,1,1,1,0,0,0,3,0,10,0.9,0.1,0.1,2,0,0,2,0,0,;\n");
  eg::Camera& camera = h.world.createNode("MainCamera").add<eg::Camera>();
  camera.node().setTag("MainCamera");
  AppState::currentLevelNumber = 1;
  loader(false);
  // Runs frames instead of just starting the world, so that the second wall has time to sway away
  // from x 3.
  h.frames(30);
  EXPECT_EQ(AppState::currentLevelTimeForOneStar, 90);
  EXPECT_EQ(AppState::currentLevelTimeForTwoStars, 60);
  EXPECT_EQ(AppState::currentLevelTimeForThreeStars, 40);
  EXPECT_EQ(camera.backgroundColor, (eg::Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(camera.fog.color, (eg::Color{0.1f, 0.2f, 0.3f, 1}));
  const auto walls = h.world.findComponents<Wall>();
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_FLOAT_EQ(walls[0]->oscillationSpeed, 0.1f);
  EXPECT_FLOAT_EQ(walls[0]->node().position().x, -3);  // 0.1 does not sway
  EXPECT_FLOAT_EQ(walls[1]->oscillationSpeed, 0.2f);
  EXPECT_GT(walls[1]->node().position().x, 3.01f);
  EXPECT_EQ(walls[1]->baseColor, (eg::Color{0.9f, 0.1f, 0.1f, 1}));
}

TEST_F(Classic, AMissingLevelIsLoggedAndBuildsNothing) {
  eg::log::Capture log;
  AppState::currentLevelNumber = 7;
  loader(false);
  // Counted after the loader's own node exists, so an equal count later means that the load added
  // nothing.
  const std::size_t before = h.world.nodeCount();
  h.world.startPending();
  EXPECT_TRUE(log.contains("LevelScripts/7"));
  EXPECT_EQ(h.world.nodeCount(), before);
}

TEST_F(Classic, TheNextLevelButtonGrowsInAndReloadsWhenPressed) {
  // The press at the end loads a scene by name, so the scenes have to be registered first.
  content::registerScenes();
  eg::Node& n = h.world.createNode("NextLevelButton");
  // The scale has to be set before the button is added: adding it shrinks the node to 0.01, and 2
  // is the size it grows back to.
  n.setLocalScale(2);
  auto& r = n.add<eg::MeshRenderer>(eg::Mesh::make());
  // A single vertex is enough to give colors()[0] something to read.
  r.mutableMesh().addVertex({0, 0, 0}, {0, 1, 0}, eg::Color::white());
  auto& button = n.add<NextLevelButton>();
  button.mesh = &r;
  EXPECT_NEAR(n.localScale().x, 0.01f, 1e-6f);
  h.frames(60 * 6);
  EXPECT_NEAR(n.localScale().x, 2, 0.01f);
  EXPECT_NEAR(n.localEulerAngles().z, 174, 0.5f);

  eg::log::Capture log;
  // With controls disabled a press is logged and leaves the colour white.
  AppState::controlsEnabled = false;
  button.onPress();
  EXPECT_TRUE(log.contains("Controls disabled"));
  EXPECT_EQ(r.mesh()->colors()[0], eg::Color::white());

  AppState::controlsEnabled = true;
  button.onPress();
  EXPECT_EQ(r.mesh()->colors()[0], eg::Color::green());
  // The scene change does not have to happen within the press itself; these frames give it time to
  // go through.
  h.frames(30);
  EXPECT_EQ(h.world.sceneName(), "PlayScene");
}
