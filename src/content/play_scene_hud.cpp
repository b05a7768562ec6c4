// The play view's HUD on the menu layer: the progress bar across the top
// with the current and next level numbers at its ends, the coin counter
// below its right end, and the busy indicator of the intro.
#include "content/play_scene_parts.h"
#include "content/ui_layout.h"
#include "content/ui_shapes.h"
#include "engine/render/primitives.h"
#include "play/controller.h"
#include "state/app_state.h"

namespace content {

namespace {

using namespace ui;

// One row across the top, above the title panel: the bar a little left of
// centre, the coin counter at the right.
constexpr eg::Vec3 kBarCentre{-0.45f, 4.68f, 0};
constexpr float kBarLength = 2.55f;
constexpr float kBarThickness = 0.26f;
constexpr float kFillInset = 0.055f;
constexpr float kEndRadius = 0.29f;
constexpr eg::Vec3 kCoinCounterCentre{2.1f, 4.68f, 0};
constexpr eg::Color kNumberColor{0.12f, 0.12f, 0.12f, 1};

// Frame, fill (pivot at its left end, so X scale is the fraction) and the
// two round ends with the level numbers on them.
void progressBar(eg::Node& root, ShooterPlaySceneController& c) {
  eg::Node& frame = node(root.world(), &root, "ProgressMeterOuter", kBarCentre);
  c.progressMeterOuter = &flat(frame, roundedRect({kBarLength, kBarThickness}, kBarThickness / 2));

  const float fillLength = kBarLength - 2 * kFillInset, fillThickness = kBarThickness - 2 * kFillInset;
  eg::Node& holder = node(root.world(), &frame, "ProgressMeterInnerHolder", {-fillLength / 2, 0, -kLift});
  c.progresMeterInnerHolder = &holder;
  eg::Node& fill = node(root.world(), &holder, "ProgressMeterInner", {fillLength / 2, 0, 0});
  c.progressMeterInner = &flat(fill, roundedRect({fillLength, fillThickness}, fillThickness / 2));
  holder.setLocalScale({0, 1, 1});

  for (float side : {-1.0f, 1.0f}) {
    const eg::Vec3 at{side * (kBarLength / 2 + kEndRadius * 0.55f), 0, -2 * kLift};
    eg::Node& end = node(root.world(), &frame, side < 0 ? "LeftSphere" : "RightSphere", at);
    eg::MeshRenderer& disc = flat(end, ui::disc(kEndRadius, 28));
    eg::Node& rim = node(root.world(), &end, "Rim", {0, 0, kLift});
    flat(rim, ui::disc(kEndRadius + 0.04f, 28), eg::Color::black());
    eg::TextMesh& number = label(end, "Number", "", 0.27f, kNumberColor, {0, -0.01f, -kLift});
    if (side < 0) {
      c.leftSphere = &disc;
      c.currentLevelNumberText = &number;
    } else {
      c.rightSphere = &disc;
      c.nextLevelNumberText = &number;
    }
  }
}

// A gold coin standing face-on (its axis towards the camera at rest), the
// count beside it, on a rounded panel.
void coinCounter(eg::Node& root, ShooterPlaySceneController& c) {
  c.coinCountBgColor = AppState::uiPanelBgColor;
  eg::Node& panelNode = node(root.world(), &root, "CoinCountBg", kCoinCounterCentre);
  c.coinCountBg = &flat(panelNode, roundedRect({1.3f, 0.48f}, 0.24f));

  eg::Node& icon = node(root.world(), &panelNode, "CoinCounterGraphic", {-0.4f, 0, -3 * kLift});
  icon.setLocalEulerAngles({0, 90, 90});
  auto coin = eg::primitives::cylinder(0.18f, 0.06f, 20);
  coin->setColor({1, 0.78f, 0.1f, 1});
  icon.add<eg::MeshRenderer>(coin, shadedMaterial());
  c.coinCounterGraphic = &icon;

  c.coinCountText = &label(panelNode, "CoinCountText", "0", 0.28f, eg::Color::white(), {0.15f, -0.01f, -kLift});
}

// The intro's busy indicator, hidden until the intro shows it.
void loadingSpinner(eg::Node& root, ShooterPlaySceneController& c) {
  eg::Node& spinner = makeLoadingSpinner(root, {0, 1.55f, 0});
  spinner.setActive(false);
  c.loadingSpinner = &spinner;
}

}  // namespace

void addHud(eg::Node& menuRoot, ShooterPlaySceneController& c) {
  progressBar(menuRoot, c);
  coinCounter(menuRoot, c);
  loadingSpinner(menuRoot, c);
}

}  // namespace content
