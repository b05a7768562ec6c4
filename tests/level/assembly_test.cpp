// Level assembly on the real scene, headless: chaining and turning, creation
// by type, colours with and without a scheme, block counting, the length
// and the end piece. Snippets are written by each test into its own assets.
#include <gtest/gtest.h>

#include <string>

#include "actors/block.h"
#include "actors/moving_box_collider.h"
#include "actors/track_pieces.h"
#include "content/shooter_level.h"
#include "engine/core/log.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "level/color_scheme.h"
#include "state/app_state.h"
#include "support/headless.h"
#include "temp_assets.h"

namespace {

// One record line with the fields a test cares about.
struct Rec {
  // A member left out of the braces takes the default declared here, while one written as {} is
  // initialized by its own type instead, so {} as the scale does not pick up the 1. Tests that
  // check the record's colour leave colour out for this reason.
  int type;
  eg::Vec3 scale{1}, rotation{0}, position{0};
  eg::Color color{0.25f, 0.5f, 0.75f, 1};
  float f1 = 0;
  int i1 = 0, i2 = 0;
  std::string line() const {
    auto n = [](float v) {
      std::string s = std::to_string(v);
      return s;
    };
    // Order of a line: type, scale, rotation, position, red, green, blue, f1, two zeros, i1, i2
    // and a last zero, with a comma before the semicolon. Alpha is not written, which is why
    // expected record colours have alpha 1.
    return std::to_string(type) + "," + n(scale.x) + "," + n(scale.y) + "," + n(scale.z) + "," + n(rotation.x) + "," +
           n(rotation.y) + "," + n(rotation.z) + "," + n(position.x) + "," + n(position.y) + "," + n(position.z) + "," +
           n(color.r) + "," + n(color.g) + "," + n(color.b) + "," + n(f1) + ",0,0," + std::to_string(i1) + "," +
           std::to_string(i2) + ",0,;\n";
  }
};

// Keeps the order of the records, on which the tests rely when they index the nodes that come out.
// An empty list gives an empty text.
std::string snippet(std::initializer_list<Rec> records) {
  std::string text;
  for (const Rec& r : records) text += r.line();
  return text;
}

// The codes that stand first in a record line. The nodes built from them are looked up by name: 0
// gives "Floor", 4 "Cube", 39 "Bomb", 15 "RingWall" and 44 "RightTurnBridge".
constexpr int kFloor = 0, kCube = 4, kStart = 37, kEnd = 38, kBomb = 39, kRingWall = 15, kRightBridge = 44,
              kMovingBox = 45;

// The physics system holds on to the world inside h, so it is declared after h and is destroyed
// before it.
struct Assembly : ::testing::Test {
  eg::test::TempAssets assets;
  eg::test::Headless h;
  eg::PhysicsSystem physics{h.world};

  // Progress, editor mode and colour schemes are static and outlive a test's world, so they are
  // reset on both sides of a test.
  void SetUp() override {
    AppState::resetForNewProcess();
    ColorSchemeLoader::colorSchemes = {};
  }
  void TearDown() override {
    AppState::resetForNewProcess();
    ColorSchemeLoader::colorSchemes = {};
  }

  // Plays "0" and then `number` three times, as the editing tool's test mode does.
  ShooterLevelManager& build(const std::string& number, int level = 1) {
    // The statics must be in place before startPending, because the start it triggers picks the
    // snippets from them.
    AppState::playingFromLevelEditor = true;
    AppState::levelEditorSnippetNumber = number;
    AppState::currentLevelNumber = level;
    ShooterLevelManager& m = content::addShooterLevel(h.world);
    h.world.startPending();
    return m;
  }
  // Level 1's list with fixed snippets 1066, 1065 and 1070.
  ShooterLevelManager& buildLevelOne() {
    // Level 0 as the highest completed makes level 1 the next one to play. Editor mode stays off
    // after the reset, so the level's own snippet list is used.
    AppState::HighestLevelCompleted(0);
    AppState::currentLevelNumber = 1;
    ShooterLevelManager& m = content::addShooterLevel(h.world);
    h.world.startPending();
    return m;
  }
  template <class C>
  std::vector<C*> all() const {
    return h.world.findComponents<C>();
  }
  // Returns matches in the world's node order, so index 0 is the first one built. No match gives
  // an empty vector.
  std::vector<eg::Node*> named(const std::string& name) const {
    std::vector<eg::Node*> out;
    for (eg::Node* n : h.world.nodes())
      if (n->name() == name) out.push_back(n);
    return out;
  }
};

// The tolerance is absolute and applies to each axis by itself.
void expectNear(eg::Vec3 a, eg::Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST_F(Assembly, TheStartSnippetAloneEndsInTheEndPiece) {
  assets.snippet(
      "0", snippet({{kStart, {}, {}, {0, 0, 2}}, {kEnd, {}, {}, {0, 0, 30}}, {kFloor, {7, 1, 30}, {}, {0, 0, 15}}}));
  eg::log::Capture log;
  ShooterLevelManager& m = build("424242");  // no such snippet: the start snippet alone
  EXPECT_TRUE(log.contains("Test snippet 424242"));
  // The length runs from the start marker to the end marker: 30 - 2 = 28.
  EXPECT_FLOAT_EQ(ShooterLevelManager::totalDistanceOfLevel, 28);
  const auto ends = named("EndPiece");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]->parent(), m.snippetBuildingEndPoint);
  // The end piece lies 2.5 beyond the end marker and 0.02 above it: 30 + 2.5 = 32.5.
  expectNear(ends[0]->position(), {0, 0.02f, 32.5f});
  EXPECT_EQ(named("Floor").size(), 1u);
}

TEST_F(Assembly, ATurnedEndMarkerTurnsEverythingAfterIt) {
  assets.snippet("0", snippet({{kEnd, {}, {0, 90, 0}, {0, 0, 40}}}));
  // No end marker: each copy is built on top of the last.
  assets.snippet("7", snippet({{kCube, {}, {0, 0, 0}, {0, 0.5f, 10}}}));
  ShooterLevelManager& m = build("7");
  const auto cubes = named("Cube");
  ASSERT_EQ(cubes.size(), 3u);
  // A turn of 90 degrees about y points local z along world x. The cube's local (0, 0.5, 10)
  // becomes (10, 0.5, 0), and adding the marker at z 40 gives (10, 0.5, 40).
  for (eg::Node* c : cubes) expectNear(c->position(), {10, 0.5f, 40});
  expectNear(m.snippetBuildingEndPoint->forward(), {1, 0, 0});
  // Without a start marker the length counts from 0, and the three copies without an end marker
  // add nothing to the 40.
  EXPECT_FLOAT_EQ(ShooterLevelManager::totalDistanceOfLevel, 40);
  // The end piece lies along the turned heading too.
  expectNear(named("EndPiece")[0]->position(), {2.5f, 0.02f, 40});
}

TEST_F(Assembly, ChainedSnippetsSumTheirLengths) {
  assets.snippet("0", snippet({{kEnd, {}, {}, {0, 0, 20}}}));
  // The bridge stands on the end marker, so its position shows where a copy ends and the next one
  // begins.
  assets.snippet(
      "8",
      snippet({{kStart, {}, {}, {0, 0, 0}}, {kEnd, {}, {0, 55, 0}, {0, 0, 30}}, {kRightBridge, {}, {}, {0, 0, 30}}}));
  build("8");
  EXPECT_FLOAT_EQ(ShooterLevelManager::totalDistanceOfLevel, 20 + 3 * 30);
  const auto bridges = named("RightTurnBridge");
  ASSERT_EQ(bridges.size(), 3u);
  expectNear(bridges[0]->position(), {0, 0, 50});
  // The second copy starts at the first bridge, turned 55 degrees right.
  const float a = glm::radians(55.0f);
  // With sin 55 about 0.819 and cos 55 about 0.574, 30 units along the new heading lead from (0,
  // 0, 50) to about (24.6, 0, 67.2). The tolerance is wider because the position passes through a
  // rotation.
  expectNear(bridges[1]->position(), eg::Vec3{0, 0, 50} + eg::Vec3{std::sin(a), 0, std::cos(a)} * 30.0f, 1e-2f);
  ASSERT_NE(bridges[0]->find("TurnTrigger"), nullptr);
  EXPECT_TRUE(bridges[0]->find("TurnTrigger")->compareTag("RightTurn"));
}

TEST_F(Assembly, BlocksTakeUniformScaleAndTheirMassMultiplier) {
  assets.snippet("0", "");
  // For a cube f1 is the mass multiplier. The values 0.1 and 0.5 stand on the limit and above it.
  assets.snippet("9", snippet({{kCube, {2, 3, 4}, {}, {0, 1, 10}, {}, 0.1f},
                               {kCube, {2, 3, 4}, {}, {3, 1, 10}, {}, 0.5f},
                               {kBomb, {2, 3, 4}, {}, {-3, 0, 10}}}));
  build("9");
  const auto cubes = named("Cube");
  ASSERT_EQ(cubes.size(), 6u);
  // A cube takes its x scale, 2, on all three axes, while the bomb below keeps 2, 3, 4.
  expectNear(cubes[0]->localScale(), eg::Vec3{2});
  expectNear(named("Bomb")[0]->localScale(), {2, 3, 4});
  // Template mass 1 per unit of scale; the multiplier applies above 0.1.
  EXPECT_FLOAT_EQ(cubes[0]->get<Block>()->baseMass, 1.0f);
  EXPECT_FLOAT_EQ(cubes[1]->get<Block>()->baseMass, 0.5f);
  // The body's mass is the base mass times the uniform scale: 0.5 * 2 = 1.
  EXPECT_FLOAT_EQ(cubes[1]->get<eg::RigidBody>()->mass(), 1.0f);
  // Three copies with two cubes each make 6; the three bombs do not count.
  EXPECT_EQ(ShooterLevelManager::numberOfBlocksInLevel, 6);
}

TEST_F(Assembly, MovingBoxesTakeOnlyMeaningfulOverrides) {
  assets.snippet("0", "");
  // For a moving box f1 is the speed and i1 the number of frames to push. The first record's 0.1
  // and 5 are too low to count and leave the template's 5 and 90; the second's 7.5 and 6 replace
  // them.
  assets.snippet("5", snippet({{kMovingBox, {}, {}, {0, 0.5f, 10}, {}, 0.1f, 5},
                               {kMovingBox, {}, {}, {2, 0.5f, 10}, {}, 7.5f, 6}}));
  build("5");
  const auto boxes = all<MovingBoxCollider>();
  ASSERT_EQ(boxes.size(), 6u);
  EXPECT_EQ(boxes[0]->framesToPushBeforeStopping, 90);  // the template's
  EXPECT_FLOAT_EQ(boxes[0]->speed, 5);
  EXPECT_EQ(boxes[1]->framesToPushBeforeStopping, 6);
  EXPECT_FLOAT_EQ(boxes[1]->speed, 7.5f);
}

TEST_F(Assembly, ColoursComeFromTheLevelsSchemeOrTheRecords) {
  const std::string text = snippet({{kFloor, {7, 1, 10}, {}, {0, 0, 5}},
                                    {kCube, {}, {}, {0, 0.5f, 5}},
                                    {kRingWall, {}, {}, {3, 0, 5}},
                                    {kRightBridge, {}, {}, {0, 0, 10}}});
  assets.snippet("0", text);
  const eg::Color record{0.25f, 0.5f, 0.75f, 1};
  struct Case {
    bool schemes;
    int level;
  };
  // The three cases are no schemes at all, the first level, and level 17, which comes round to the
  // first scheme again.
  for (const Case c : {Case{false, 1}, Case{true, 1}, Case{true, 17}}) {
    SCOPED_TRACE(c.level);
    // Every case gets a world of its own, so nodes and components of the previous case cannot be
    // found by the lookups below.
    eg::test::Headless scene;
    eg::PhysicsSystem scenePhysics{scene.world};
    eg::Camera& camera = scene.world.createNode("Camera").add<eg::Camera>();
    camera.node().setTag("MainCamera");
    // Read before the level starts, since a scheme overwrites the background.
    const eg::Color defaultSky = camera.backgroundColor;
    AppState::currentLevelNumber = c.level;
    AppState::HighestLevelCompleted(c.level - 1);
    AppState::playingFromLevelEditor = true;
    AppState::levelEditorSnippetNumber = "nothing";
    ShooterLevelManager& m = content::addShooterLevel(scene.world);
    // Must come before startPending: an inactive node does not start, so its schemes are never
    // loaded.
    if (!c.schemes) scene.world.find("ColorSchemes")->setActive(false);
    ColorSchemeLoader::colorSchemes = {};
    scene.world.startPending();
    (void)m;
    const ColorScheme* s = ColorSchemeLoader::schemeForLevel(c.level);
    ASSERT_EQ(s != nullptr, c.schemes);
    const Floor* floor = scene.world.findComponent<Floor>();
    const Block* cube = scene.world.findComponent<Block>();
    std::vector<Wall*> walls = scene.world.findComponents<Wall>();
    ASSERT_EQ(walls.size(), 2u);
    // A bridge carries a Wall component too, so the two are told apart by node name and not by
    // their order.
    const Wall* ring = walls[0]->node().name() == "RingWall" ? walls[0] : walls[1];
    const Wall* bridge = walls[0] == ring ? walls[1] : walls[0];
    EXPECT_EQ(ring->baseColor, record);  // ring walls always take the record's colour
    if (s) {
      EXPECT_EQ(camera.backgroundColor, s->bgColor);
      EXPECT_EQ(floor->baseColor, s->floorColor);
      EXPECT_EQ(cube->baseColor, s->cubeColor);
      EXPECT_EQ(bridge->baseColor, s->floorColor);
      // Compares addresses, so level 1 and level 17 must both resolve to slot 0 itself and not to
      // an equal scheme elsewhere.
      EXPECT_EQ(s, ColorSchemeLoader::colorSchemes[0] ? &*ColorSchemeLoader::colorSchemes[0] : nullptr);
    } else {
      EXPECT_EQ(camera.backgroundColor, defaultSky);
      EXPECT_EQ(floor->baseColor, record);
      EXPECT_EQ(cube->baseColor, record);
      EXPECT_EQ(bridge->baseColor, record);
    }
    // The schemes are static, so they would otherwise carry over into the next case.
    ColorSchemeLoader::colorSchemes = {};
  }
}

TEST_F(Assembly, OnlyBlocksAreCountedAndBrokenRecordsAreSkipped) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += Rec{kCube, {}, {}, {i * 1.5f - 7, 0.5f, 10}}.line();
  text += Rec{kBomb, {}, {}, {0, 0, 14}}.line() + Rec{kBomb, {}, {}, {2, 0, 14}}.line();
  // The first line breaks off with a word where a number belongs; the second is numeric but has
  // the unknown type 99. Neither may stop the load or add to the count.
  text += "4,1,1,1,broken;\n99,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,;\n";
  assets.snippet("0", text);
  // No snippet has this name, so the start snippet is built alone and its ten cubes are counted
  // once.
  build("missing");
  EXPECT_EQ(ShooterLevelManager::numberOfBlocksInLevel, 10);
  EXPECT_EQ(named("Bomb").size(), 2u);
}

TEST_F(Assembly, AMissingSnippetIsSkippedAndTheChainGoesOn) {
  assets.snippet("0", snippet({{kEnd, {}, {}, {0, 0, 20}}}));
  assets.snippet("1066", snippet({{kEnd, {}, {}, {0, 0, 10}}, {kCube, {}, {}, {0, 0.5f, 5}}}));
  // 1065 and 1070 are missing.
  buildLevelOne();
  // Missing snippets add no length: 20 + 10 = 30. The cube at local z 5 lands at 20 + 5 = 25, and
  // the end piece at 30 + 2.5 = 32.5.
  EXPECT_FLOAT_EQ(ShooterLevelManager::totalDistanceOfLevel, 30);
  expectNear(named("Cube")[0]->position(), {0, 0.5f, 25});
  expectNear(named("EndPiece")[0]->position(), {0, 0.02f, 32.5f});
}
