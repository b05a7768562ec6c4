/*
 * Runs start-up as one routine whose order matters: stored progress is loaded before the level
 * number is read, and preferences are applied before the play scene is requested.
 */
#include "state/loading_scene_controller.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/attribution.h"
#include "engine/platform/settings.h"
#include "state/app_state.h"
#include "state/player_preferences.h"
#include "state/scene_names.h"

void LoadingSceneController::onStart() { startRoutine(waitThenStart()); }

void LoadingSceneController::onPause(bool) { eg::Time::setTargetFrameRate(60); }

namespace {
void initAttribution() {
  const auto a = eg::Settings::current().attribution();
  auto& service = eg::Attribution::current();
  service.setDeveloperKey(a.developerKey);
  service.setAppIdentifier(a.appIdentifier);
  service.init(a.developerKey, a.callbackReceiver);
}
}  // namespace

eg::Routine LoadingSceneController::waitThenStart() {
  co_await eg::WaitSeconds{0.1f};
  initAttribution();
  AppState::LoadStoredProgress();
  PlayerPreferences::applyStored();
  co_await eg::WaitSeconds{0.2f};
  // Reads the level only after LoadStoredProgress(). Level 3 or higher sets the count to 4, while
  // level 2 leaves it as it was.
  if (AppState::getCurrentLevelNumber() >= 3) AppState::deathsSinceLastLevelCompletion = 4;
  world().loadScene(GameScenes::kPlay);
}
