// The autoplay bot: its geometry (the inverse swing, the road and the lane),
// and whole levels played on the real scene headless through the virtual
// finger, from the title screen's play button to the next-level button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "play/autoplay_bot.h"
#include "play/autoplay_bot_aim.h"
#include "play/play_scene_fixture.h"

using eg::test::Launch;
using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {

// A unit cube's corners at `centre`, scaled by `size`.
autoplay::Corners boxAt(eg::Vec3 centre, eg::Vec3 size = eg::Vec3{1}) {
  return autoplay::worldCorners(glm::translate(eg::Mat4{1}, centre), -size / 2.0f, size / 2.0f);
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

TEST(AutoplayBot, ResultLineHasTheFieldsInOrder) {
  AutoplayBot::Attempt a{.level = 4, .attempt = 2, .result = AutoplayBot::Result::died, .gameSeconds = 41.237,
                         .shots = 120, .blocksKnocked = 30, .blocksTotal = 52, .coins = 7};
  EXPECT_EQ(AutoplayBot::toJsonLine(a), R"({"level":4,"attempt":2,"result":"died","gameSeconds":41.24,"shots":120,)"
                                        R"("blocksKnocked":30,"blocksTotal":52,"coins":7,"boss":"none"})");
  a.result = AutoplayBot::Result::complete;
  a.boss = "destroyed";
  EXPECT_NE(AutoplayBot::toJsonLine(a).find(R"("boss":"destroyed","completedBy":"boss"})"), std::string::npos);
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
  EXPECT_EQ(log.count("so a hazard (layer 16)"), 2);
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
