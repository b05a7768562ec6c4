// Power-up buttons: twist, and the hand-over on release.
#include "ui/powerup_buttons.h"

#include <cmath>

#include "actors/side_cannons.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/haptics.h"
#include "fx/sound_manager.h"
#include "play/controller.h"
#include "state/app_state.h"

// Advances a clock that each button turns into its own twist angle, and on an accepted release
// runs that button's activate() and then hides its node. The missile button swings up to 25
// degrees either way on a cosine and so begins at full twist, while the triple-shot button swings
// up to 20 on a sine and begins facing straight. A release with controls disabled leaves the
// button in place for another try.
void PowerupButton::onFrame() {
  twistParam += eg::Time::deltaTime();
  // Sets all three angles, so any tilt the node had about the other two axes is replaced by zero.
  node().setLocalEulerAngles({0, twistDegrees(), 0});
}

void PowerupButton::onRelease() {
  if (!AppState::controlsEnabled) {
    eg::log::info("Controls disabled");
    return;
  }
  activate();
  node().setActive(false);
}

// ---------------------------------------------------------------- missiles
float MissileActivationButton::twistDegrees() const { return 25 * std::cos(twistParam / 1.6f); }

void MissileActivationButton::activate() {
  eg::log::info("Missile button pressed");
  if (SoundManager::staticRef) SoundManager::staticRef->playRocketLaunchSound();
  // Without a controller no strike is called, yet onRelease() still hides the button.
  if (auto* c = ShooterPlaySceneController::staticRef) c->activateAirStrike();
}

// ---------------------------------------------------------------- triple shot
float TripleShotActivationButton::twistDegrees() const { return 20 * std::sin(twistParam / 1.5f); }

void TripleShotActivationButton::activate() {
  eg::log::info("Triple shot button pressed");
  if (SoundManager::staticRef) {
    SoundManager::staticRef->playEnemyExplodeSound();
    SoundManager::staticRef->playPowerupAcquiredSound();
  }
  eg::Haptics::current().play(eg::HapticKind::success);
  // The sounds and the haptic come before this check, so they play even when there is no
  // controller to bring in the cannons.
  auto* c = ShooterPlaySceneController::staticRef;
  if (!c) return;
  c->showSideCannonText();
  if (eg::Node* set = c->tripleShotSideCannons) {
    // The set is switched on before its sequence is started. If it carries no SideCannons
    // component it is shown without one.
    set->setActive(true);
    if (auto* cannons = set->get<SideCannons>()) cannons->runPowerupSequence();
  }
}
