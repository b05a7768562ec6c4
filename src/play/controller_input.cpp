// The play scene controller's frame step: the progress bar, the coin icon
// settling back after a coin, and the primary finger, which swings the gun.
// The bot and the tests drive the same finger through eg::Input.
#include "engine/core/assert.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "play/controller.h"
#include "play/controller_parts.h"
#include "state/app_state.h"
#include "state/player_preferences.h"

void ShooterPlaySceneController::onFrame() {
  play_detail::setShown(pauseButton, canPause());
  if (!AppState::controlsEnabled) return;
  if (progressMeterOuter) updateProgressBarAndCoinIcon();
  readFinger();
}

void ShooterPlaySceneController::updateProgressBarAndCoinIcon() {
  EG_ASSERT(progresMeterInnerHolder && coinCounterGraphic);
  // A level without length (no snippet found) shows an empty bar, not a NaN scale.
  const float fraction = totalDistanceOfLevel > 0 ? distancePlayerHasTravelled / totalDistanceOfLevel : 0;
  progresMeterInnerHolder->setLocalScale({fraction, 1, 1});
  coinCounterGraphic->setLocalScale(glm::mix(coinCounterGraphic->localScale(), coinGraphicOriginalScale, 0.3f));
  coinCounterGraphic->setLocalRotation(glm::slerp(coinCounterGraphic->localRotation(), coinGraphicOriginalRot, 0.2f));
}

void ShooterPlaySceneController::readFinger() {
  const eg::FingerState& finger = eg::Input::finger();
  if (fingerTakenByAButton) {
    fingerTakenByAButton = finger.held;
    mouseDown = false;
    return;
  }
  // A finger already down when the scene started (held through a death and
  // the reload) is held: it fires without being lifted and pressed again.
  if (finger.wentDown || (finger.held && !mouseDown && !finger.wentUp)) {
    mouseDown = true;
    mouseDownX = finger.position.x;
  }
  if (finger.wentUp) {
    mouseDown = false;
    timeSinceLastShot += 0.05f;  // quick taps fire a little sooner than a held finger
  } else if (mouseDown) {
    swingGun(finger.position.x);
  }
}

float ShooterPlaySceneController::swingDpi() {
  return eg::Screen::dpi() * static_cast<float>(PlayerPreferences::swingSensitivityPercent()) / 100.0f;
}

// Absolute, not cumulative: the finger's distance from the reference is the
// swing, in proportion to the screen's density so phones of any size agree.
void ShooterPlaySceneController::swingGun(float fingerX) {
  const float referenceX = deviceIsIpad ? mouseDownX : eg::Screen::width() / 2.0f;
  gunRotY = (fingerX - referenceX) * swingDpi() * 0.0004f;
  EG_ASSERT(gun);
  gun->setRotation(eg::fromEuler(0, gunRotOffset + gunRotY, 0));
}
