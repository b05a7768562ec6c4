// The play scene controller's side screens, selected-gun event and banners.
// The gun wall and the settings page sit beside the main view on one holder
// that slides sideways with a bounce; opening what is open, or closing what
// is closed, does nothing.
#include <span>

#include "fx/mover.h"
#include "play/controller.h"
#include "play/controller_parts.h"
#include "state/app_state.h"
#include "ui/generic_meter.h"
#include "ui/gun_wall.h"
#include "ui/letters.h"

using eg::Vec3;
using play_detail::setShown;

namespace {

// Every slide: overshoot to the apogee, settle on the target (local X only).
eg::Routine slide(eg::Node& holder, float startX, float targetX, float apogeeX,
                  Tolvane::Util::Mover::Step2 atTheEnd = {}) {
  return Tolvane::Util::Mover().MoveBounce(holder, Vec3{startX, 0, 0}, Vec3{targetX, 0, 0}, Vec3{apogeeX, 0, 0}, 0.99f,
                                           0.9f, std::move(atTheEnd));
}

}  // namespace

// ---------------------------------------------------------------- side screens
void ShooterPlaySceneController::openGunwall() {
  if (gunwallOpen) return;
  setShown(gunwallScreen, true);
  setShown(settingsScreen, false);
  gunwallOpen = true;
  EG_ASSERT(gunwallCoinUI && screensHolder);
  gunwallCoinUI->UpdateCointCount();
  startRoutine(slide(*screensHolder, 0, -1, -1.025f));
}

void ShooterPlaySceneController::closeGunwall() {
  if (!gunwallOpen) return;
  gunwallOpen = false;
  EG_ASSERT(screensHolder);
  startRoutine(slide(*screensHolder, -1, 0, 0.025f, [this] { closeGunwall2(); }));
}

void ShooterPlaySceneController::closeGunwall2() { setShown(gunwallScreen, false); }

// Leaves the gun wall and its flag alone: the settings page slides over it.
void ShooterPlaySceneController::openSettingsPage() {
  if (settingsPageOpen) return;
  setShown(settingsScreen, true);
  settingsPageOpen = true;
  EG_ASSERT(screensHolder);
  startRoutine(slide(*screensHolder, 0, -0.75f, -0.78f));
}

void ShooterPlaySceneController::closeSettingsPage() {
  if (!settingsPageOpen) return;
  settingsPageOpen = false;
  EG_ASSERT(screensHolder);
  startRoutine(slide(*screensHolder, -0.75f, 0, 0.025f, [this] { setShown(settingsScreen, false); }));
}

// ---------------------------------------------------------------- selected gun
void ShooterPlaySceneController::invokeGunChange() {
  EG_ASSERT(GunsUnlockedMeter);
  // No record before the meter's first draw: nothing to update yet.
  if (std::shared_ptr<GenericMeterData> data = GunsUnlockedMeter->GetMeterData()) {
    data->CurrentAmount = AppState::GetNumberOfUnlockedGuns();
    GunsUnlockedMeter->UpdateMeterData(data);
  }
  // A copy: a listener may register another while we call them.
  const auto listeners = selectedGunChanged;
  for (const auto& listener : listeners)
    if (listener) listener();
}

// ---------------------------------------------------------------- banners
namespace {

// Grows in 13 frames, shakes its letters for 0.95 s, shrinks in 10 frames.
// The letters are the controller's own lists, which outlive its routines: a
// view of them, not a copy (a copy in the routine's frame would allocate).
eg::Routine showBanner(eg::Node* holder, std::span<ShakyLetter* const> letters, ShakyLetter* panel, bool wiggleMore) {
  EG_ASSERT(holder && panel);
  holder->setActive(true);
  for (int i = 1; i <= 13; ++i) {
    holder->setLocalScale(static_cast<float>(i) / 13);
    co_await eg::WaitFrame{};
  }
  for (ShakyLetter* letter : letters) {
    EG_ASSERT(letter);
    if (wiggleMore) letter->wiggleMore();
    else letter->wiggle();
  }
  panel->wiggle();
  co_await eg::WaitRealSeconds{0.95f};
  for (int i = 10; i >= 1; --i) {
    holder->setLocalScale(static_cast<float>(i) / 10);
    co_await eg::WaitFrame{};
  }
  holder->setActive(false);
}

}  // namespace

void ShooterPlaySceneController::showSideCannonText() { startRoutine(sideCannonTextRoutine()); }

void ShooterPlaySceneController::showBossFightText() { startRoutine(BossFightTextRoutine()); }

eg::Routine ShooterPlaySceneController::sideCannonTextRoutine() {
  return showBanner(sideCannonLetterHolder, sideCannonPowerupLetters, sideCannonLetterBgPanel, true);
}

eg::Routine ShooterPlaySceneController::BossFightTextRoutine() {
  return showBanner(bossFightLetterHolder, bossFightLetters, bossFightLetterBgPanel, false);
}
