// The player's gun on the real play scene, headless: drive, kick-back, the
// contact rules, turns, the finish and death with its restart.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/generic_gun.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "play/play_scene_fixture.h"

using eg::test::Launch;
using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {
// A trigger box on `layer`, near the gun, as what the gun may run into.
eg::BoxCollider& thing(PlayScene& s, int layer, eg::Vec3 at = {0, 0.5f, -30}, const char* tag = "") {
  // Tests hand the returned collider straight to onTriggerBegin, so the layer and tag decide the
  // outcome, not a real overlap.
  eg::Node& n = s.h.world.createNode("Thing");
  n.setLayer(layer);
  n.setTag(tag);
  n.setPosition(at);
  auto& box = n.add<eg::BoxCollider>();
  box.setTrigger(true);
  return box;
}

// A play scene already past its intro's set-up, the gun driving.
struct Playing : PlayScene {
  // Completing 3 levels makes level 4 the current one, the number the analytics checks expect.
  // Starting as died makes it a replay, which skips the title screen, and the one frame runs the
  // set-up that the gun and controller need before a test touches them.
  Playing() : PlayScene({.highestLevelCompleted = 3, .state = GS::died}) { frames(1); }
};

// Counts exact name matches, each comparison adding 0 or 1, so a test can prove that an event was
// sent once or not at all.
int eventCount(const eg::RecordingAnalytics& a, const std::string& name) {
  int n = 0;
  for (const auto& e : a.events()) n += e.name == name;
  return n;
}
}  // namespace

// ---------------------------------------------------------------- model and drive
TEST(Gun, WearsTheSelectedModelOnItsHolders) {
  PlayScene s;
  s.frames(1);
  Gun& gun = PlayScene::gun();
  ASSERT_NE(gun.currentGun, nullptr);
  EXPECT_EQ(gun.currentGun->GunType, GunTypes::GUN1);
  EXPECT_EQ(gun.currentGun->Cube->parent(), gun.cubeHolder);
  EXPECT_EQ(gun.currentGun->Cylinder->parent(), gun.cylinderHolder);
  EXPECT_EQ(gun.currentGun->Cube->localPosition(), (eg::Vec3{0.5f, 0, 0}));
  EXPECT_EQ(gun.currentGun->Cylinder->localPosition(), (eg::Vec3{0, -1.2f, 0}));
  EXPECT_NEAR(gun.currentGun->Cylinder->localEulerAngles().z, 90, 1e-3f);
  EXPECT_EQ(Gun::playerGunTransformStaticRef, &gun.node());

  // A new gun from the gun wall replaces the old model.
  AppState::SelectedGun(GunTypes::GUN4);
  PlayScene::controller().LoadSelectedGun();
  s.frames(1);
  EXPECT_EQ(gun.currentGun->GunType, GunTypes::GUN4);
  // One child per holder shows that the first model's parts were taken off, not just joined by the
  // new ones.
  EXPECT_EQ(gun.cubeHolder->children().size(), 1u);
  EXPECT_EQ(gun.cylinderHolder->children().size(), 1u);
}

TEST(Gun, AStoredGunOutsideTheSixLoadsTheFirstAndSaysSoOnce) {
  // The valid range is 1 to 6, so 0 and 7 lie just outside its two ends and -3 covers a negative
  // value.
  for (int stored : {0, 7, -3}) {
    // The capture has to exist before the scene, because the fallback is reported while the scene
    // sets itself up.
    eg::log::Capture log;
    PlayScene s({.selectedGun = stored});
    s.frames(1);
    EXPECT_EQ(PlayScene::gun().currentGun->GunType, GunTypes::GUN1) << stored;
    EXPECT_EQ(log.count("using GUN1"), 1) << stored;
    // The fallback has a second wording, and it must stay absent for the player's choice to be
    // reported once in total.
    EXPECT_EQ(log.count("loading GUN1"), 0) << stored;
  }
}

TEST(Gun, DebrisTakesTheModelsBodyAndBarrelColours) {
  PlayScene s;
  s.frames(1);
  Gun& gun = PlayScene::gun();
  ASSERT_FALSE(gun.cubeDebris.empty());
  ASSERT_FALSE(gun.barrelDebris.empty());
  EXPECT_EQ(gun.cubeDebrisRigidBodies.size(), gun.cubeDebris.size());
  // Looks at the first vertex only, which stands for the whole piece as long as the piece has one
  // flat colour.
  const auto colourOf = [](eg::Node* piece) { return piece->get<eg::MeshRenderer>()->mesh()->colors().front(); };
  EXPECT_EQ(colourOf(gun.cubeDebris[0]), gun.currentGun->GunColors[0]);
  EXPECT_EQ(colourOf(gun.barrelDebris[0]), gun.currentGun->GunColors[1]);
  EXPECT_FALSE(gun.debrisHolder->activeSelf());
}

TEST(Gun, DrivesAGivenDistancePerStepWhateverTheTimeScale) {
  Playing s;
  Gun& gun = PlayScene::gun();
  for (float scale : {2.0f, 0.5f}) {
    AppState::AlterTimeScale(scale);
    const float z0 = gun.node().position().z;
    const float d0 = ShooterPlaySceneController::distancePlayerHasTravelled;
    const uint64_t steps0 = s.h.engine.physicsStepsRun();
    s.frames(30);
    const auto steps = static_cast<float>(s.h.engine.physicsStepsRun() - steps0);
    EXPECT_NEAR(gun.node().position().z - z0, steps * 0.1f * scale / 2, 1e-3f) << scale;
    EXPECT_NEAR(ShooterPlaySceneController::distancePlayerHasTravelled - d0, steps * 0.1f, 1e-3f) << scale;
  }
}

// Calls kickBack directly, so no shot or controller timing is involved. The offset is there at
// once, before a frame has run.
TEST(Gun, KicksBackAtEachShotAndSettlesInTenFrames) {
  Playing s;
  Gun& gun = PlayScene::gun();
  const eg::Vec3 body = gun.cubeNormalPosition, barrel = gun.cylinderNormalPosition;
  gun.kickBack();
  EXPECT_NEAR(gun.cubeHolder->localPosition().z, body.z - 0.3f, 1e-5f);
  EXPECT_NEAR(gun.cylinderHolder->localPosition().z, barrel.z - 0.6f, 1e-5f);
  EXPECT_TRUE(gun.shotSmokeEffect->isPlaying());
  s.frames(9);
  EXPECT_LT(gun.cylinderHolder->localPosition().z, barrel.z);
  s.frames(1);
  // Exact equality, not a tolerance: the tenth frame must put the parts on their stored rest
  // positions, or small errors would add up shot after shot.
  EXPECT_EQ(gun.cubeHolder->localPosition(), body);
  EXPECT_EQ(gun.cylinderHolder->localPosition(), barrel);
}

// ---------------------------------------------------------------- contacts
TEST(GunContacts, BlocksAndDeadlyThingsKillOthersDoNot) {
  const struct {
    int layer;
    bool dies;
  } cases[] = {{0, true}, {16, true}, {8, false}, {13, false}, {17, false}, {19, false}};
  // Each layer gets a fresh scene, since a death changes both the gun and the shared AppState and
  // would spoil the next case.
  for (const auto& k : cases) {
    Playing s;
    PlayScene::gun().onTriggerBegin(thing(s, k.layer));
    EXPECT_EQ(PlayScene::gun().died, k.dies) << k.layer;
    EXPECT_EQ(AppState::gameState, k.dies ? GS::died : GS::playing) << k.layer;
  }
}

TEST(GunContacts, DeathHappensOnceAndTheSceneReloadsTwoRealSecondsLater) {
  Playing s;
  eg::log::Capture log;
  Gun& gun = PlayScene::gun();
  // Starting from 2, the expected 3 tells one counted death from two, which would give 4.
  AppState::deathsSinceLastLevelCompletion = 2;
  gun.onTriggerBegin(thing(s, 0));
  gun.onTriggerBegin(thing(s, 16));  // a second contact in the same step
  EXPECT_TRUE(gun.died);
  EXPECT_EQ(AppState::deathsSinceLastLevelCompletion, 3);
  EXPECT_EQ(log.count("DIED EVENT"), 1);
  ASSERT_EQ(eventCount(s.analytics, "Died"), 1);
  // Relies on Died being the newest event, so it is read before more frames can record others.
  const eg::AnalyticsEvent& died = s.analytics.events().back();
  EXPECT_EQ(died.params, (eg::AnalyticsParams{{"LevelNumber", 4}, {"UserID", AppState::PlayerId()}}));
  EXPECT_EQ(s.haptics.count(eg::HapticKind::failure), 1);

  // The model is gone, the debris flies off on its own.
  EXPECT_FALSE(gun.cubeHolder->activeSelf());
  EXPECT_FALSE(gun.cylinderHolder->activeSelf());
  EXPECT_TRUE(gun.debrisHolder->activeSelf());
  // Without a parent the debris no longer follows the gun, which goes on coasting after its death.
  EXPECT_EQ(gun.debrisHolder->parent(), nullptr);
  EXPECT_TRUE(gun.explosionEffect->isPlaying());
  const eg::Vec3 piece0 = gun.cubeDebris[0]->position();
  s.frames(10);
  EXPECT_GT(gun.cubeDebris[0]->position().y, piece0.y);

  // Coasting: below 1 % of its speed within 113 steps.
  s.frames(57);
  EXPECT_LT(gun.forwardSpeed, 0.01f * Gun::normalForwardSpeed);

  // 2 s of real time after the death: 120 frames in all.
  const int reload = s.framesUntilReload(200);
  // 10 + 57 = 67 frames have already passed, so the reload is due 53 frames later. 120 frames at
  // 60 a second are 2 s of real time; 2 s of game time at time scale 2 would take only 60.
  EXPECT_EQ(reload + 67, 120);
  // Lets the new scene set itself up. From here the gun must be fetched again through
  // PlayScene::gun(), because the reference above belongs to the scene that was unloaded.
  s.frames(1);
  EXPECT_EQ(AppState::getCurrentLevelNumnberUnaltered(), 4);
  EXPECT_EQ(AppState::deathsSinceLastLevelCompletion, 3);
  EXPECT_EQ(eventCount(s.analytics, "Died"), 1);
  // The new scene goes straight into the same level's intro.
  EXPECT_EQ(AppState::gameState, GS::playing);
  EXPECT_FALSE(PlayScene::gun().died);
  // The distance starts again from 0: two steps driven in this first frame.
  EXPECT_NEAR(ShooterPlaySceneController::distancePlayerHasTravelled, 0.2f, 1e-6f);
}

// The order of the two contacts is the point: layer 12 is the finish, and after a death it must
// change neither the state nor the analytics.
TEST(GunContacts, AWreckCoastingIntoTheFinishDoesNotCompleteTheLevel) {
  Playing s;
  Gun& gun = PlayScene::gun();
  gun.onTriggerBegin(thing(s, 0));
  gun.onTriggerBegin(thing(s, 12));
  EXPECT_FALSE(gun.reachedTheFinish);
  EXPECT_EQ(AppState::gameState, GS::died);
  EXPECT_EQ(eventCount(s.analytics, "LevelComplete"), 0);
  EXPECT_GT(s.framesUntilReload(200), 0);  // the restart still comes
}

// Unlike the tests above, this one goes through real physics: the block is a solid collider, and
// the gun has to drive into it. At 0.2 units a frame the 3 units take about 15 frames, so 20 leave
// some margin.
TEST(GunContacts, RunningIntoABlockOnTheTrackKillsTheGun) {
  Playing s;
  const eg::Vec3 ahead = PlayScene::gun().node().position() + eg::Vec3{0, 0.6f, 3};
  eg::Node& block = s.h.world.createNode("Block");
  block.setPosition(ahead);
  block.add<eg::BoxCollider>();  // static, on the blocks' layer 0
  s.frames(20);                  // 3 units at 12 a second
  EXPECT_TRUE(PlayScene::gun().died);
  EXPECT_EQ(eventCount(s.analytics, "Died"), 1);
}

TEST(GunContacts, TheFinishCompletesTheLevelOnceAndMakesTheGunSafe) {
  Playing s;
  Gun& gun = PlayScene::gun();
  // A value other than 0, so that the reset at the finish can be seen.
  AppState::deathsSinceLastLevelCompletion = 4;
  gun.onTriggerBegin(thing(s, 12));
  // The repeated contact must add no second haptic, event or completion.
  gun.onTriggerBegin(thing(s, 12));
  EXPECT_TRUE(gun.reachedTheFinish);
  EXPECT_EQ(AppState::gameState, GS::levelComplete);
  EXPECT_EQ(AppState::deathsSinceLastLevelCompletion, 0);
  EXPECT_EQ(s.haptics.count(eg::HapticKind::success), 1);
  EXPECT_TRUE(gun.confetti->isPlaying());
  EXPECT_EQ(eventCount(s.analytics, "LevelComplete"), 1);
  // Blocks and deadly things no longer kill; the gun coasts to a stop.
  gun.onTriggerBegin(thing(s, 0));
  gun.onTriggerBegin(thing(s, 16));
  EXPECT_FALSE(gun.died);
  const float speed = gun.forwardSpeed;
  s.frames(1);
  // One frame holds two physics steps and each keeps 97 % of the speed, so about 94 % is left
  // after it.
  EXPECT_NEAR(gun.forwardSpeed, speed * 0.97f * 0.97f, 1e-6f);
}

// ---------------------------------------------------------------- turns
namespace {
// A turn centre `d` ahead of the gun with its trigger as a direct child.
eg::BoxCollider& turnTrigger(PlayScene& s, float d, const char* tag) {
  // The turn pivots on the trigger's parent, so the centre is a node of its own with the trigger
  // below it. Placing it along +Z is only straight ahead while the gun has not turned yet.
  eg::Node& centre = s.h.world.createNode("Bridge");
  centre.setPosition(PlayScene::gun().node().position() + eg::Vec3{0, 0, d});
  eg::BoxCollider& trigger = thing(s, 18, centre.position(), tag);
  trigger.node().setParent(&centre);
  return trigger;
}
}  // namespace

TEST(GunTurns, LeftAndRightTurnFiftyFiveDegreesAboutTheBridgeCentre) {
  for (const char* tag : {"LeftTurn", "RightTurn"}) {
    Playing s;
    eg::log::Capture log;
    auto& c = PlayScene::controller();
    Gun& gun = PlayScene::gun();
    const float sign = std::string(tag) == "LeftTurn" ? -1.0f : 1.0f;
    eg::BoxCollider& trigger = turnTrigger(s, 2, tag);
    const eg::Vec3 centre = trigger.node().parent()->position();
    // Distance and camera offset are taken before the contact, as the turn moves both the gun and
    // the camera.
    const float behind = glm::length(centre - gun.node().position());
    const eg::Vec3 cameraOffset = c.mainCamera->position() - gun.node().position();

    gun.onTriggerBegin(trigger);
    EXPECT_EQ(log.count(std::string("tag: ") + tag), 1);
    // Switched off at the first contact, so the same trigger cannot start the turn again.
    EXPECT_FALSE(trigger.enabled());
    EXPECT_TRUE(ShooterPlaySceneController::doing_THE_TURN_sequence);
    EXPECT_TRUE(gun.speedTrail->isPlaying());
    // The turn lasts 55 frames, an average of one degree a frame: still running after 54, over
    // after the next.
    s.frames(54);
    EXPECT_TRUE(gun.performingTurn);
    s.frames(1);
    EXPECT_FALSE(gun.performingTurn);
    EXPECT_FALSE(ShooterPlaySceneController::doing_THE_TURN_sequence);
    EXPECT_NEAR(c.gunRotOffset, sign * 55, 1e-4f);
    // Neither the gun nor the camera may stay attached to anything once the turn is over, or it
    // would not move freely afterwards.
    EXPECT_EQ(gun.node().parent(), nullptr);
    EXPECT_EQ(c.mainCamera->parent(), nullptr);

    // Exactly on the new centre line, as far behind the centre as before.
    const eg::Vec3 heading = eg::fromEuler(0, sign * 55, 0) * eg::kForward;
    EXPECT_NEAR(glm::length(gun.forwardDirection - heading), 0, 1e-5f);
    // For a right turn with the gun 2 behind the centre, the heading is about (0.82, 0, 0.57), so
    // the gun ends at the centre minus (1.64, 0, 1.15).
    EXPECT_NEAR(glm::length(gun.node().position() - (centre - heading * behind)), 0, 1e-3f);
    // The camera came round too and keeps its new offset.
    const eg::Vec3 turnedOffset = eg::fromEuler(0, sign * 55, 0) * cameraOffset;
    // Despite its name gunToCameraDist is a vector, and it has to be turned by the same angle as
    // the gun for the view to stay behind it.
    EXPECT_NEAR(glm::length(c.gunToCameraDist - turnedOffset), 0, 1e-3f);
    const eg::Vec3 before = gun.node().position();
    s.frames(30);
    const eg::Vec3 moved = gun.node().position() - before;
    EXPECT_NEAR(glm::dot(glm::normalize(moved), heading), 1, 1e-5f);
    // The tolerance is just over the 0.1 units of one step, so the camera may trail the gun by a
    // step but not by two.
    EXPECT_NEAR(glm::length(c.mainCamera->position() - gun.node().position() - turnedOffset), 0, 0.11f);
  }
}

TEST(GunTurns, ASecondTriggerDuringATurnAndUnknownTagsOnlySwitchOff) {
  Playing s;
  eg::log::Capture log;
  auto& c = PlayScene::controller();
  Gun& gun = PlayScene::gun();
  gun.onTriggerBegin(turnTrigger(s, 2, "RightTurn"));
  s.frames(10);
  eg::BoxCollider& second = turnTrigger(s, 4, "LeftTurn");
  gun.onTriggerBegin(second);
  EXPECT_FALSE(second.enabled());
  eg::BoxCollider& odd = turnTrigger(s, 6, "Sideways");
  gun.onTriggerBegin(odd);
  EXPECT_FALSE(odd.enabled());
  EXPECT_EQ(log.count("tag: Sideways"), 1);
  // Together with the 10 frames before, this outlasts the 55 of the first turn. Had the left
  // trigger counted as well, the offset would be 55 - 55 = 0 instead of 55.
  s.frames(60);
  EXPECT_NEAR(c.gunRotOffset, 55, 1e-4f);
  EXPECT_FALSE(gun.performingTurn);
}

// ---------------------------------------------------------------- the real tracks
TEST(GunOnTheTrack, DrivesEachLevelToTheFinishThroughItsTurnsWhenNothingIsInTheWay) {
  int turnsTaken = 0;
  for (int level = 1; level <= 14; ++level) {
    // A new capture for each level keeps the turn counts below from including earlier levels.
    eg::log::Capture log;
    PlayScene s({.highestLevelCompleted = level - 1, .state = GS::died});
    s.frames(1);
    // Clear the way: blocks, targets, the boss and everything deadly off.
    for (eg::Node* n : s.h.world.nodes())
      if (n->get<eg::Collider>() && (n->layer() == 0 || n->layer() == 11 || n->layer() == 13 || n->layer() == 16))
        n->setActive(false);
    Gun& gun = PlayScene::gun();
    // Gives up after 7200 frames, two minutes at 60 a second, so a gun that misses the finish
    // fails the test instead of hanging it.
    for (int f = 0; f < 60 * 120 && !gun.reachedTheFinish && !gun.died; ++f) s.frames(1);
    EXPECT_TRUE(gun.reachedTheFinish) << "level " << level;
    EXPECT_FALSE(gun.died) << "level " << level;
    EXPECT_EQ(AppState::gameState, GS::levelComplete) << "level " << level;
    // It drove the track's length, give or take the end piece's margin.
    EXPECT_NEAR(ShooterPlaySceneController::distancePlayerHasTravelled,
                ShooterPlaySceneController::totalDistanceOfLevel, 3.0f)
        << "level " << level;
    // Every turn leaves the heading a multiple of 55 degrees.
    const float offset = PlayScene::controller().gunRotOffset;
    // Dividing by 55 gives the net number of turns, such as -1 for left, right, left, which must
    // be whole. Small errors in each turn would show up here as a fraction.
    EXPECT_NEAR(offset / 55 - std::round(offset / 55), 0, 1e-4f) << "level " << level;
    turnsTaken += log.count("tag: LeftTurn") + log.count("tag: RightTurn");
  }
  // Guards against an empty success: if the tracks had few turns or the triggers were not reached,
  // the heading check above would prove little.
  EXPECT_GT(turnsTaken, 10);
}
