// Play and next-level buttons: pulse, hand-over, shrink.
#include "ui/play_buttons.h"

#include "engine/core/log.h"
#include "engine/platform/haptics.h"
#include "fx/mesh_colouring.h"
#include "play/controller.h"
#include "state/app_state.h"
#include "ui/button_support.h"

using ui_support::colour;

void ArrowButton::onStart() {
  colour(bgMesh, AppState::uiPanelBgColor);
  colour(arrowMesh, kArrowGreen);
}

void ArrowButton::onRelease() {
  // Checked before the latch, so a release while controls are disabled does not use the button up.
  if (!AppState::controlsEnabled) {
    eg::log::info("Controls disabled");
    return;
  }
  if (activated_) return;
  // Latched before the routine starts, as activate() runs over many frames in which another
  // release may arrive. onEnable() clears it.
  activated_ = true;
  startRoutine(activate());
}

eg::Routine ArrowButton::pulse(eg::Vec3 normalScale) {
  float par = 1;
  // The extra size falls by a fifth each frame: 1.1, 1.08, 1.064 and so on. The last step leaves
  // the scale near 1.002 times normal, not exactly at it.
  do {
    node().setLocalScale(normalScale * (1 + 0.1f * par));
    par *= 0.8f;
    co_await eg::WaitFrame{};
  } while (par > 0.02f);
}

eg::Routine ShooterPlayButton::activate() {
  // Read before the pulse changes the scale, so that the pulse and the shrink work from the same
  // size.
  const eg::Vec3 normalScale = node().localScale();
  eg::Haptics::current().play(eg::HapticKind::selection);
  co_await pulse(normalScale);
  if (auto* c = playController("the play button")) c->startButtonTapped();
  co_await eg::WaitRealSeconds{0.4f};
  // Starts at full size and takes 31 frames, since 0.8 to the power 30 is about 0.0012 and the
  // next step falls below the limit. The node is then switched off.
  for (float par = 1; par > 0.001f; par *= 0.8f) {
    node().setLocalScale(normalScale * par);
    co_await eg::WaitFrame{};
  }
  node().setActive(false);
}

eg::Routine NextShooterLevelButton::activate() {
  const eg::Vec3 normalScale = node().localScale();
  eg::Haptics::current().play(eg::HapticKind::selection);
  co_await pulse(normalScale);
  if (auto* c = playController("the next-level button")) c->nextLevelButtonTapped();
}
