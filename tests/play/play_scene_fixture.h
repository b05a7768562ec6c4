// The real play scene, headless, with physics and input: a fresh "launch"
// with a chosen stored progress and game state, a fixed seed, and recorders
// for analytics and haptics. Tests drive the finger through eg::Input as a
// player (or the bot) would.
#pragma once
#include <memory>

#include "actors/gun.h"
#include "content/player_gun.h"
#include "content/scenes.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/analytics.h"
#include "engine/platform/haptics.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "play/controller.h"
#include "state/app_state.h"
#include "state/scene_names.h"
#include "support/headless.h"

namespace eg::test {

struct Launch {
  int highestLevelCompleted = 0;
  AppState::GameState state = AppState::GameState::introScreen;
  int worldProgress = 0;
  int selectedGun = 1;  // as stored: a damaged store may hold anything
  uint64_t seed = 1234;
};

class PlayScene {
public:
  explicit PlayScene(Launch launch = {}) : h(launch.seed) {
    AppState::resetForNewProcess();
    Screen::reset();
    KeyValueStore::setCurrent(store.get());
    Analytics::setCurrent(&analytics);
    Haptics::setCurrent(&haptics);
    store->setInt(AppState::key_highestLevelCompleted, launch.highestLevelCompleted);
    store->setInt(AppState::key_worldProgress, launch.worldProgress);
    store->setInt(AppState::key_selectedGun, launch.selectedGun);
    AppState::LoadStoredProgress();
    AppState::gameState = launch.state;
    content::registerScenes();
    h.world.loadSceneNow(GameScenes::kPlay);
  }
  ~PlayScene() {
    h.world.destroyAll();
    Haptics::setCurrent(nullptr);
    Analytics::setCurrent(nullptr);
    KeyValueStore::setCurrent(nullptr);
    Screen::reset();
    Time::reset();
  }
  PlayScene(const PlayScene&) = delete;
  PlayScene& operator=(const PlayScene&) = delete;

  static ShooterPlaySceneController& controller() { return *ShooterPlaySceneController::staticRef; }
  static Gun& gun() { return *controller().gunScript; }

  void frames(int n) { h.frames(n); }
  // Frames until the scene has been loaded again; -1 if it was not within `limit`.
  int framesUntilReload(int limit) {
    const uint64_t generation = h.world.sceneGeneration();
    for (int i = 1; i <= limit; ++i) {
      h.frames(1);
      if (h.world.sceneGeneration() != generation) return i;
    }
    return -1;
  }

  // Sends the gun into a finish volume, as the end piece would.
  void finish() {
    Node& n = h.world.createNode("Finish");
    n.setLayer(12);
    n.setPosition({0, 0, -40});
    auto& box = n.add<BoxCollider>();
    box.setTrigger(true);
    gun().onTriggerBegin(box);
  }

  // ---- real player bullets fired at a target
  // A bullet at `from` flying along +Z at the launch speed.
  Node& shootFrom(Vec3 from) {
    Node& b = content::player_gun::bullet(h.world);
    b.setPosition(from);
    b.get<RigidBody>()->setVelocity({0, 0, 50});
    return b;
  }
  // Shoots and waits (up to 4 frames) until the target has taken the bullet.
  Node& shootAndWait(Vec3 from) {
    Node& b = shootFrom(from);
    for (int i = 0; i < 4 && b.activeSelf(); ++i) frames(1);
    return b;
  }
  // Four hits, each after a target's 0.1 s hit gate has opened again.
  void hitFourTimes(Vec3 from) {
    for (int i = 0; i < 4; ++i) {
      shootAndWait(from);
      frames(7);
    }
  }

  // ---- the virtual finger (applied at the start of the next frame)
  void press(float x) { input.injectDown({x, Screen::height() / 2.0f}); }
  void move(float x) { input.injectMove({x, Screen::height() / 2.0f}); }
  void release() { input.injectUp(input.finger().position); }
  // A finger down on `target` (a menu button) and up again a frame later.
  void tap(const Node& target) {
    const Node* camera = h.world.find("MenuCamera");
    const Vec3 at = camera->get<Camera>()->worldToScreenPoint(target.position());
    input.injectDown({at.x, at.y});
    frames(1);
    input.injectUp({at.x, at.y});
    frames(1);
  }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
  RecordingAnalytics analytics;
  DesktopHaptics haptics;
  Headless h;
  PhysicsSystem physics{h.world};
  Input input{h.world};
};

}  // namespace eg::test
