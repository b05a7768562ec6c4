// The autoplay bot: its geometry (the inverse swing, the road and the lane,
// enemy bullets against the swung gun, an enemy gun's line of fire), and
// whole levels played on the real scene headless through the virtual
// finger, from the title screen's play button to the next-level button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "actors/block.h"
#include "actors/enemy_gun.h"
#include "actors/loot_box.h"
#include "content/templates.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "level/level_item_factory.h"
#include "play/autoplay_bot.h"
#include "play/autoplay_bot_aim.h"
#include "play/autoplay_bot_dodge.h"
#include "play/play_scene_fixture.h"

using eg::test::Launch;
using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {

// A unit cube's corners at `centre`, scaled by `size`.
autoplay::Corners boxAt(eg::Vec3 centre, eg::Vec3 size = eg::Vec3{1}) {
  return autoplay::worldCorners(glm::translate(eg::Mat4{1}, centre), -size / 2.0f, size / 2.0f);
}

// An enemy gun from its level record, `ahead` of the gun (along its heading,
// right of it by `right`), its muzzle turned `heading` degrees.
EnemyGun& enemyGunAt(PlayScene& s, float ahead, float right, float heading, float speed, int interval) {
  LevelItemRecord r;
  r.type = LevelItemType::enemyGun;
  r.floatParam1 = speed;
  r.intParam1 = interval;
  eg::Node& n = *createLevelItem(s.h.world, content::levelTemplates(), r, nullptr);
  const Gun& gun = PlayScene::gun();
  const eg::Vec3 side{gun.forwardDirection.z, 0, -gun.forwardDirection.x};
  n.setPositionAndRotation(gun.node().position() + gun.forwardDirection * ahead + side * right,
                           eg::fromEuler(0, heading, 0));
  return *n.get<EnemyGun>();
}

// Runs the bot until its run is over (or `frameLimit` frames).
struct BotRun {
  explicit BotRun(PlayScene& s, int attempts = 3) : scene(s), bot(AutoplayBot::create(s.h.world)) {
    bot.maxAttempts = attempts;
    bot.attemptEnded = [this](const AutoplayBot::Attempt& a) { lines.push_back(AutoplayBot::toJsonLine(a)); };
    bot.runOver = [this] { over = true; };
  }
  int run(int frameLimit) {
    int f = 0;
    while (!over && f < frameLimit) {
      scene.frames(1);
      ++f;
    }
    return f;
  }
  PlayScene& scene;
  AutoplayBot& bot;
  std::vector<std::string> lines;
  bool over = false;
};

}  // namespace

// ---------------------------------------------------------------- geometry
TEST(AutoplayAim, FingerPositionInvertsTheSwing) {
  struct Case {
    int width;
    float dpi, swing, expectedX;
  };
  // Centre reference; 0.0004 degrees per pixel per dot per inch.
  for (const Case& c : {Case{1080, 400, 0, 540}, Case{1080, 400, 40, 790}, Case{1080, 400, -40, 290},
                        Case{540, 800, 86.4f, 539}, Case{540, 800, -200, 0}}) {
    const float x = autoplay::fingerXForSwing(c.swing, c.width / 2.0f, c.dpi, c.width);
    EXPECT_NEAR(x, c.expectedX, 0.01f) << c.width << " " << c.swing;
  }
  // The right edge is pixel 1079: one pixel short of the left's reach.
  EXPECT_NEAR(autoplay::maxSwing(540, 400, 1080), 86.24f, 0.01f);
  // Headings: +Z is 0, +X is 90; the swing is relative to the track's heading.
  EXPECT_NEAR(autoplay::swingTowards({0, 0, 0}, {1, 0, 1}, 0), 45, 1e-4f);
  EXPECT_NEAR(autoplay::swingTowards({0, 0, 0}, {1, 0, 1}, 55), -10, 1e-4f);
  EXPECT_NEAR(autoplay::swingTowards({0, 0, 0}, {-1, 0, -0.01f}, 170), 99.43f, 0.01f);
}

TEST(AutoplayAim, RoadFindsWhatCrossesTheLane) {
  autoplay::Road road({0, 0, 0}, {0, 0, 1}, 40);
  // In the lane ahead; beside it; just reaching into it; behind; too far.
  const auto ahead = road.crossing(boxAt({0.3f, 0.5f, 10}), 1);
  ASSERT_TRUE(ahead);
  EXPECT_NEAR(ahead->distance, 9.5f, 1e-4f);
  EXPECT_FALSE(road.crossing(boxAt({2.0f, 0.5f, 10}), 1));
  EXPECT_TRUE(road.crossing(boxAt({1.4f, 0.5f, 10}), 1));
  EXPECT_FALSE(road.crossing(boxAt({0, 0.5f, -5}), 1));
  EXPECT_FALSE(road.crossing(boxAt({0, 0.5f, 45}), 1));

  // A right turn at z = 20: beyond it the lane runs off at 55 degrees.
  road.turnAt({0, 0, 20}, 55);
  ASSERT_EQ(road.legCount(), 2);
  const eg::Vec3 afterTurn = eg::Vec3{0, 0.5f, 20} + autoplay::directionOf(55) * 10.0f;
  const auto turned = road.crossing(boxAt(afterTurn), 1);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->leg, 1);
  // The box's corner nearest along the turned leg: 10 - 0.5 (cos 55 + sin 55).
  EXPECT_NEAR(turned->distance, 29.30f, 0.01f);
  // Straight on past the turn is off the road now.
  EXPECT_FALSE(road.crossing(boxAt({0, 0.5f, 30}), 1));
  const auto place = road.place(afterTurn);
  EXPECT_EQ(place.leg, 1);
  EXPECT_NEAR(place.lateral, 0, 1e-3f);
}

// The bot passes over parts whose ball cannot reach the lane: that must
// never skip a box crossing() would find, nor move a corner by a bit.
TEST(AutoplayAim, TheQuickLookSkipsOnlyBoxesOffTheLane) {
  for (const eg::Vec3 gun : {eg::Vec3{0, 0, 0}, eg::Vec3{-3210.5f, 12, 4870.25f}}) {
    autoplay::Road road(gun, autoplay::directionOf(30), 60);
    road.turnAt(gun + autoplay::directionOf(30) * 25.0f, -55);
    std::mt19937 random(7);
    auto range = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    int crossing = 0, skipped = 0;
    for (int i = 0; i < 4000; ++i) {
      const eg::Vec3 place = gun + eg::Vec3{range(-40.0f, 50.0f), range(-1.0f, 2.0f), range(-40.0f, 70.0f)};
      const eg::Mat4 pose =
          glm::scale(glm::translate(eg::Mat4{1}, place) *
                         glm::mat4_cast(eg::fromEuler(range(0.0f, 360.0f), range(0.0f, 360.0f), range(0.0f, 360.0f))),
                     eg::Vec3{range(0.2f, 3.0f), range(0.2f, 3.0f), 1.5f});
      const eg::Vec3 lo{-0.5f, -0.25f, -1}, hi{0.5f, 0.75f, 1};
      const autoplay::Corners corners = autoplay::worldCorners(pose, lo, hi);
      for (int c = 0; c < 8; ++c) {
        const eg::Vec4 local{(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z, 1};
        ASSERT_EQ(corners[static_cast<std::size_t>(c)], eg::Vec3(pose * local));
      }
      const bool may = road.mayCross(autoplay::boundingBall(pose, lo, hi), 1);
      if (road.crossing(corners, 1)) {
        ++crossing;
        ASSERT_TRUE(may) << i;
      }
      skipped += !may;
    }
    EXPECT_GT(crossing, 100);
    EXPECT_GT(skipped, 2000) << "most boxes off the lane are passed over";
  }
}

TEST(AutoplayAim, SwungGunReachesSidewaysAndIsHeldClearOfBlocksBeside) {
  const autoplay::Footprint gun{0.7f, 1.3f, 0.9f};
  EXPECT_NEAR(gun.reachRight(0), 0.7f, 1e-5f);
  EXPECT_NEAR(gun.reachRight(90), 1.3f, 1e-5f);   // turned right: the nose sticks out right
  EXPECT_NEAR(gun.reachRight(-90), 0.9f, 1e-5f);  // turned left: the tail does
  EXPECT_NEAR(gun.reachLeft(-90), 1.3f, 1e-5f);
  // A block 1.0 to the right allows 14 degrees (0.7 cos 14 + 1.3 sin 14 = 0.994), either way.
  EXPECT_FLOAT_EQ(gun.safeSwing(40, 1.0f, 10), 14);
  EXPECT_FLOAT_EQ(gun.safeSwing(-40, 10, 1.0f), -14);
  // Turned left the tail swings right: 0.7 cos 22 + 0.9 sin 22 = 0.986.
  EXPECT_FLOAT_EQ(gun.safeSwing(-40, 1.0f, 10), -22);
  EXPECT_FLOAT_EQ(gun.safeSwing(30, 10, 10), 30);
  EXPECT_FLOAT_EQ(gun.safeSwing(30, 0.6f, 10), 0);  // already tight: straight ahead
}

TEST(AutoplayAim, SegmentMeetsABoxOnlyWhereItPassesThrough) {
  const eg::Vec3 lo{-1, 0, -1}, hi{1, 2, 1};
  struct Case {
    eg::Vec3 a, b;
    bool meets;
    const char* what;
  };
  for (const Case& c :
       {Case{{-5, 1, 0}, {5, 1, 0}, true, "straight through"}, Case{{-5, 3, 0}, {5, 3, 0}, false, "over it"},
        Case{{-5, 1, 0}, {-2, 1, 0}, false, "stops short"}, Case{{0, 1, 0}, {0, 1, 0.5f}, true, "wholly inside"},
        Case{{-3, 1, -3}, {3, 1, 3}, true, "diagonally"}, Case{{-3, 1, -0.5f}, {3, 1, 5.5f}, false, "past a corner"}})
    EXPECT_EQ(autoplay::segmentMeetsBox(c.a, c.b, lo, hi), c.meets) << c.what;
}

// ---------------------------------------------------------------- enemy bullets
TEST(AutoplayDodge, BulletsMeetTheSwungBoxOnlyOnTheirPath) {
  const autoplay::Footprint box{0.7f, 1.3f, 0.9f, 0.35f, 1.25f};
  const autoplay::GunMotion ahead{{0, 0, 0}, 0, {0, 0, 12}};
  auto shot = [](float x, float y, float z, eg::Vec3 v = {0, 0, -40}) {
    return autoplay::IncomingShot{{x, y, z}, v, 0.22f};
  };
  // Head on in the lane, in 30 / 52 s; beside it, over it, behind it, too far off in time.
  EXPECT_TRUE(autoplay::meets(box, ahead, shot(0.5f, 0.6f, 30), 1));
  EXPECT_FALSE(autoplay::meets(box, ahead, shot(1.2f, 0.6f, 30), 1));
  EXPECT_FALSE(autoplay::meets(box, ahead, shot(0, 1.6f, 30), 1));
  EXPECT_FALSE(autoplay::meets(box, ahead, shot(0, 0.6f, -5), 1));
  EXPECT_FALSE(autoplay::meets(box, ahead, shot(0, 0.6f, 60), 1));
  // Turned 60 degrees right, the nose reaches 1.48 out: into a path 1.2 to the right.
  EXPECT_TRUE(autoplay::meets(box, {{0, 0, 0}, 60, {0, 0, 12}}, shot(1.2f, 0.6f, 30), 1));
  // Crossing the road in front: a standing gun lets it pass, a driving one meets it.
  const autoplay::IncomingShot across = shot(-46, 0.6f, 14, {40, 0, 0});
  EXPECT_FALSE(autoplay::meets(box, {{0, 0, 0}, 0, {0, 0, 0}}, across, 1));
  EXPECT_TRUE(autoplay::meets(box, ahead, across, 1.5f));
}

TEST(AutoplayDodge, TheSwingNearestTheWantedOneThatNoBulletMeets) {
  const autoplay::Footprint box{0.7f, 1.3f, 0.9f, 0.35f, 1.25f};
  const autoplay::GunMotion gun{{0, 0, 0}, 0, {0, 0, 12}};
  const auto any = [](float) { return true; };
  // A bullet passing 1.2 to the right: swung 60 the nose would meet it. With
  // the box grown by the ball's 0.22, 10 degrees is the widest clear swing
  // that way (0.92 cos 10 + 1.52 sin 10 = 1.17); turned left, the tail
  // swings right, and -16 is the widest (0.92 cos 16 + 1.12 sin 16 = 1.19).
  const std::vector<autoplay::IncomingShot> right{{{1.2f, 0.6f, 30}, {0, 0, -40}, 0.22f}};
  EXPECT_FLOAT_EQ(*autoplay::dodgingSwing(right, box, gun, 0, 60, 80, any), 10);
  EXPECT_FLOAT_EQ(*autoplay::dodgingSwing(right, box, gun, 0, -30, 80, any), -16);
  EXPECT_FLOAT_EQ(*autoplay::dodgingSwing(right, box, gun, 0, -10, 80, any), -10) << "clear already";
  // Blocks beside the gun may rule swings out; so may the screen's edge.
  EXPECT_FLOAT_EQ(*autoplay::dodgingSwing(right, box, gun, 0, 60, 80, [](float s) { return s < 10; }), 8);
  // No bullets: nothing to say. Head on: no swing helps.
  EXPECT_FALSE(autoplay::dodgingSwing({}, box, gun, 0, 60, 80, any));
  const std::vector<autoplay::IncomingShot> headOn{{{0, 0.6f, 20}, {0, 0, -40}, 0.22f}};
  EXPECT_FALSE(autoplay::dodgingSwing(headOn, box, gun, 0, 0, 80, any));
}

TEST(AutoplayDodge, WhenAnEnemyGunsLineOfFireCouldNextMeetTheGun) {
  const autoplay::Road road({0, 0, 0}, {0, 0, 1}, 250);
  // Straight down the road from 100 ahead: a shot leaving now would meet
  // the gun (at 12 and 40 a second, 77 units from the muzzle).
  const auto now = autoplay::firstKillingShot(road, {0, 0.5f, 100}, {0, 0, -1}, 40, 120, 12, 0.95f);
  ASSERT_TRUE(now);
  EXPECT_NEAR(*now, 0, 0.05f);
  // With a 40-unit reach its first chance is when the gun is 40 from it: 60 / 12 - 40 / 40 = 4 s.
  const auto later = autoplay::firstKillingShot(road, {0, 0.5f, 100}, {0, 0, -1}, 40, 40, 12, 0.95f);
  ASSERT_TRUE(later);
  EXPECT_NEAR(*later, 4, 0.05f);
  // Crossing the lane at 5 degrees from 2.6 beside it: the line is in the lane
  // from 30 - 11 to 30 + 11 before the muzzle; the far end comes first.
  const eg::Vec3 inwards = autoplay::directionOf(185);
  const auto slanted = autoplay::firstKillingShot(road, {2.6f, 0.5f, 100}, inwards, 40, 120, 12, 0.95f);
  ASSERT_TRUE(slanted);
  const float far = 30 + 0.95f / std::tan(glm::radians(5.0f));
  EXPECT_NEAR(*slanted, (100 - far) / 12 - far / 40, 0.1f);
  // Pointing off the road, beside the road, or at a stretch the gun has passed: never.
  EXPECT_FALSE(autoplay::firstKillingShot(road, {2, 0.5f, 100}, {1, 0, 0}, 40, 120, 12, 0.95f));
  EXPECT_FALSE(autoplay::firstKillingShot(road, {5, 0.5f, 100}, {0, 0, -1}, 40, 120, 12, 0.95f));
  EXPECT_FALSE(autoplay::firstKillingShot(road, {0, 0.5f, -10}, {0, 0, -1}, 40, 120, 12, 0.95f));
}

TEST(AutoplayBot, ResultLineHasTheFieldsInOrder) {
  AutoplayBot::Attempt a{.level = 4,
                         .attempt = 2,
                         .result = AutoplayBot::Result::died,
                         .gameSeconds = 41.237,
                         .shots = 120,
                         .blocksKnocked = 30,
                         .blocksTotal = 52,
                         .coins = 7,
                         .enemyShotsFired = 9,
                         .enemyGunsDestroyed = 2};
  EXPECT_EQ(
      AutoplayBot::toJsonLine(a),
      R"({"level":4,"attempt":2,"result":"died","gameSeconds":41.24,"shots":120,)"
      R"("blocksKnocked":30,"blocksTotal":52,"coins":7,"boss":"none","enemyShotsFired":9,"enemyGunsDestroyed":2})");
  a.result = AutoplayBot::Result::complete;
  a.boss = "destroyed";
  EXPECT_NE(AutoplayBot::toJsonLine(a).find(R"("boss":"destroyed","completedBy":"boss",)"), std::string::npos);
}

// ---------------------------------------------------------------- whole levels
TEST(AutoplayBot, PlaysLevelOneToTheEndAndPressesNextLevel) {
  PlayScene s({.highestLevelCompleted = 0, .seed = 7});
  BotRun run(s);
  run.run(60 * 60 * 3);
  ASSERT_TRUE(run.over);
  ASSERT_FALSE(run.lines.empty());
  const auto last = nlohmann::json::parse(run.lines.back());
  EXPECT_EQ(last["level"], 1);
  EXPECT_EQ(last["result"], "complete") << run.lines.back();
  EXPECT_GT(last["shots"].get<int>(), 10);
  EXPECT_GT(last["blocksKnocked"].get<int>(), 0);
  EXPECT_GT(last["blocksTotal"].get<int>(), 0);
  EXPECT_GT(last["gameSeconds"].get<double>(), 10);
  EXPECT_TRUE(run.bot.completed());
  // The next-level press went through the button: level 1 is stored as done.
  EXPECT_EQ(AppState::HighestLevelCompleted(), 1);
}

TEST(AutoplayBot, FightsTheBossOfLevelFiveAndWinsByItsDeath) {
  PlayScene s({.highestLevelCompleted = 4, .seed = 7});
  BotRun run(s);
  run.run(60 * 60 * 6);
  ASSERT_TRUE(run.over);
  const auto last = nlohmann::json::parse(run.lines.back());
  EXPECT_EQ(last["level"], 5);
  EXPECT_EQ(last["result"], "complete") << run.lines.back();
  EXPECT_EQ(last["boss"], "destroyed");
  EXPECT_EQ(last["completedBy"], "boss");
}

TEST(AutoplayBot, ShootsAnEnemyGunBesideTheLaneBeforeItsShotsCanMeetTheGun) {
  PlayScene s({.highestLevelCompleted = 0, .seed = 7});
  s.frames(1);
  // As the levels place them: beside the lane, turned 5 degrees in, so its
  // shots cross the lane 30 units in front of it.
  enemyGunAt(s, 110, 2.6f, 185, 18, 110);
  // The level's blocks and loot box would stand in the way of the bot's shots.
  for (Block* b : s.h.world.findComponents<Block>()) b->node().setActive(false);
  for (LootBox* b : s.h.world.findComponents<LootBox>()) b->node().setActive(false);
  BotRun run(s, 1);
  run.run(60 * 60 * 3);
  ASSERT_EQ(run.lines.size(), 1u);
  const auto line = nlohmann::json::parse(run.lines[0]);
  EXPECT_EQ(line["result"], "complete") << run.lines[0];
  EXPECT_GT(line["enemyShotsFired"].get<int>(), 0);
  EXPECT_EQ(line["enemyGunsDestroyed"], 1);
}

TEST(AutoplayBot, ShootsAnEnemyGunFirstWhileTheNearestBlockLeavesRoadForTheTapsItTakes) {
  // An enemy gun beside the lane 110 ahead, whose shots could still meet the
  // gun, and a cube across the lane (a little left): tapped, the gun's four
  // hits take about 0.4 s, 5 units of road, so with the cube 14 ahead the
  // enemy gun gets the gun (a swing right); 8 ahead the cube does (left).
  for (const float cubeAhead : {14.0f, 8.0f}) {
    PlayScene s({.highestLevelCompleted = 0, .seed = 7});
    s.frames(1);
    for (Block* b : s.h.world.findComponents<Block>()) b->node().setActive(false);
    for (LootBox* b : s.h.world.findComponents<LootBox>()) b->node().setActive(false);
    eg::Node& cube = content::cubeShape(s.h.world);  // there before the bot marks the level's blocks
    cube.setPosition({40, 0.5f, 0});
    BotRun run(s, 1);
    for (int i = 0; i < 60 * 20 && AppState::gameState != GS::playing; ++i) s.frames(1);
    ASSERT_EQ(AppState::gameState, GS::playing);
    EnemyGun& enemy = enemyGunAt(s, 110, 2.6f, PlayScene::controller().gunRotOffset + 185, 18, 110);
    enemy.node().add<AutoplaySighting>().kind = AutoplaySighting::Kind::enemyGun;  // as the bot marks a level's
    const Gun& gun = PlayScene::gun();
    const eg::Vec3 right{gun.forwardDirection.z, 0, -gun.forwardDirection.x};
    cube.setPosition(gun.node().position() + gun.forwardDirection * cubeAhead - right * 0.6f + eg::Vec3{0, 0.5f, 0});
    s.frames(3);
    const float swing = PlayScene::controller().gunRotY;
    if (cubeAhead > 10) EXPECT_GT(swing, 0.5f) << "cube " << cubeAhead << " ahead: the enemy gun first";
    else EXPECT_LT(swing, -0.5f) << "cube " << cubeAhead << " ahead: the cube first";
  }
}

TEST(AutoplayBot, NamesTheEnemyBulletThatKilledTheGunAndWhoFiredIt) {
  PlayScene s({.highestLevelCompleted = 0, .seed = 7});
  BotRun run(s, 1);
  for (int i = 0; i < 60 * 20 && AppState::gameState != GS::playing; ++i) s.frames(1);
  ASSERT_EQ(AppState::gameState, GS::playing);
  // Straight ahead and facing the gun, firing every other step: no time to shoot it.
  EnemyGun& enemy = enemyGunAt(s, 25, 0, PlayScene::controller().gunRotOffset + 180, 20, 1);
  enemy.node().add<AutoplaySighting>().kind = AutoplaySighting::Kind::enemyGun;  // as the bot marks a level's
  eg::log::Capture log;
  run.run(60 * 20);
  ASSERT_EQ(run.lines.size(), 1u);
  const auto line = nlohmann::json::parse(run.lines[0]);
  EXPECT_EQ(line["result"], "died");
  EXPECT_GT(line["enemyShotsFired"].get<int>(), 0);
  EXPECT_EQ(line["enemyGunsDestroyed"], 0);
  EXPECT_EQ(log.count("hit by an enemy bullet at"), 1);
  EXPECT_EQ(log.count("fired by EnemyGun at"), 1);
}

TEST(AutoplayBot, NamesTheBlockTheGunRanIntoThoughTheBlowThrewItAway) {
  PlayScene s({.highestLevelCompleted = 0, .seed = 7});
  eg::Node& cube = content::cubeShape(s.h.world);  // there before the bot marks the level's blocks
  cube.setPosition({40, 0.5f, 0});
  BotRun run(s, 1);
  for (int i = 0; i < 60 * 20 && AppState::gameState != GS::playing; ++i) s.frames(1);
  ASSERT_EQ(AppState::gameState, GS::playing);
  // The gun meets the cube, and the blow throws the cube far off before the report.
  cube.setPosition(PlayScene::gun().node().position() + eg::Vec3{0, 0.5f, 1});
  PlayScene::gun().onTriggerBegin(*cube.get<eg::Collider>());
  cube.setPosition(PlayScene::gun().node().position() + eg::Vec3{-20, 0.5f, 0});
  eg::log::Capture log;
  run.run(60 * 5);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(nlohmann::json::parse(run.lines[0])["result"], "died");
  EXPECT_EQ(log.count("Autoplay: died at frame"), 1);
  EXPECT_EQ(log.count(": ran into Cube at "), 1);
  EXPECT_EQ(log.count("hazard"), 0);
}

TEST(AutoplayBot, StopsAfterItsLastAttemptWhenEveryAttemptDies) {
  PlayScene s({.highestLevelCompleted = 0, .seed = 7});
  // A deadly wall across the track just past the start, kept over the reloads.
  eg::Node& wall = s.h.world.createNode("DeadlyWall");
  wall.setSurvivesLoads(true);
  wall.setLayer(Gun::kDeadlyLayer);
  wall.setPosition({0, 1, 30});
  wall.add<eg::BoxCollider>().setSize({12, 2, 1});
  BotRun run(s, 2);
  eg::log::Capture log;
  run.run(60 * 60);
  ASSERT_TRUE(run.over);
  ASSERT_EQ(run.lines.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const auto line = nlohmann::json::parse(run.lines[static_cast<std::size_t>(i)]);
    EXPECT_EQ(line["attempt"], i + 1);
    EXPECT_EQ(line["result"], "died");
  }
  EXPECT_FALSE(run.bot.completed());
  EXPECT_EQ(log.count("Autoplay: died at frame"), 2);
  EXPECT_EQ(log.count("ran into DeadlyWall at (0.0, 1.0, 30.0), a hazard (layer 16)"), 2);
  // No third attempt: the run is over with the scene it died in.
  EXPECT_EQ(AppState::deathsSinceLastLevelCompletion, 2);
}

TEST(AutoplayBot, PlaysOnThroughSeveralLevelsAndPassesOverOneOutOfAttempts) {
  PlayScene s({.highestLevelCompleted = 0, .seed = 7});
  // Level 1 cannot be finished: a deadly wall across the track, taken away
  // once the bot has moved on.
  eg::Node* wall = &s.h.world.createNode("DeadlyWall");
  wall->setSurvivesLoads(true);
  wall->setLayer(Gun::kDeadlyLayer);
  wall->setPosition({0, 1, 30});
  wall->add<eg::BoxCollider>().setSize({12, 2, 1});
  BotRun run(s, 2);
  run.bot.levelsToPlay = 2;
  eg::log::Capture log;
  for (int f = 0; !run.over && f < 60 * 60 * 6; ++f) {
    s.frames(1);
    if (wall && AppState::getCurrentLevelNumber() == 2) {
      wall->destroy();
      wall = nullptr;
    }
  }
  ASSERT_TRUE(run.over);
  std::vector<std::pair<int, std::string>> results;
  for (const std::string& l : run.lines) {
    const auto line = nlohmann::json::parse(l);
    results.emplace_back(line["level"].get<int>(), line["result"].get<std::string>());
  }
  ASSERT_GE(results.size(), 3u);
  EXPECT_EQ(results[0], std::make_pair(1, std::string("died")));
  EXPECT_EQ(results[1], std::make_pair(1, std::string("died")));
  EXPECT_EQ(results.back(), std::make_pair(2, std::string("complete")));
  EXPECT_EQ(log.count("Autoplay: level 1 not completed in 2 attempts; moving on"), 1);
  EXPECT_EQ(run.bot.levelsPlayed(), 2);
  EXPECT_EQ(run.bot.levelsCompleted(), 1);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 2);
}
