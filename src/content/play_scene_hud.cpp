// The play view's HUD on the menu layer: the progress bar across the top
// with the current and next level numbers at its ends, the coin counter
// beside its right end, the level-progress panel (hidden above the view)
// and the busy indicator of the intro.
#include "content/play_scene_parts.h"
#include "content/ui_layout.h"
#include "content/ui_shapes.h"
#include "engine/render/primitives.h"
#include "play/controller.h"
#include "state/app_state.h"
#include "ui/first_run_hint.h"
#include "ui/progress_meter.h"

namespace content {

namespace {

using namespace ui;

// One row across the top, above the title panel: the bar a little left of
// centre, the coin counter at the right.
constexpr eg::Vec3 kBarCentre{-0.45f, 4.62f, 0};
constexpr float kBarLength = 2.55f;
constexpr float kBarThickness = 0.26f;
constexpr float kFillInset = 0.055f;
constexpr float kEndRadius = 0.29f;
constexpr eg::Vec3 kCoinCounterCentre{2.1f, 4.62f, 0};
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

// The level-progress panel. Its component moves it in tiny local units
// (0.25 hidden, 0.203 shown), so it hangs in a holder scaled up: hidden lies
// above the top of the tallest phone's view, shown just under the design top.
constexpr float kSectionPanelScale = 50;
constexpr eg::Vec3 kSectionPanelHolder{0, -5.8f, 0};
constexpr int kSectionTicks = 5;

void sectionPanel(eg::Node& root) {
  eg::World& w = root.world();
  eg::Node& holder = node(w, &root, "ProgressMeterHolder", kSectionPanelHolder);
  holder.setLocalScale(eg::Vec3{kSectionPanelScale});
  eg::Node& meterNode = node(w, &holder, "ProgressMeter", {0, ProgressMeter::kHiddenY, 0});
  auto& meter = meterNode.add<ProgressMeter>();
  eg::Node& art = node(w, &meterNode, "Art");
  art.setLocalScale(eg::Vec3{1 / kSectionPanelScale});

  panel(art, "Panel", {3.5f, 0.62f}, 0.31f, {0, 0, 0}, AppState::uiPanelBgColor);
  meter.incompleteColor = {0.55f, 0.58f, 0.55f, 1};
  meter.completeColor = {1, 0.78f, 0.1f, 1};
  for (float side : {-1.0f, 1.0f}) {
    eg::Node& end = node(w, &art, side < 0 ? "LeftDisk" : "RightDisk", {side * 1.42f, 0, -kLift});
    eg::MeshRenderer& disc = flat(end, ui::disc(0.25f, 28));
    eg::TextMesh& number = label(end, "Number", "", 0.24f, eg::Color::white(), {0, -0.01f, -kLift});
    (side < 0 ? meter.leftDisk : meter.rightDisk) = &disc;
    (side < 0 ? meter.tmCurrentLevel : meter.tmNextLevel) = &number;
  }
  const float pitch = 0.4f, first = -pitch * (kSectionTicks - 1) / 2;
  for (int i = 0; i < kSectionTicks; ++i) {
    eg::Node& tick = node(w, &art, "Tick", {first + pitch * static_cast<float>(i), 0, -kLift});
    meter.ticks.push_back(&flat(tick, roundedRect({0.3f, 0.16f}, 0.08f)));
  }
}

// The first level's hint, between the gun and the road ahead: a finger
// pressing on a pulsing ring and sliding, over one line on a dark band.
constexpr eg::Vec3 kHintPlace{0, -1.05f, -0.4f};
constexpr eg::Color kSkin{1, 0.84f, 0.68f, 1};
constexpr eg::Color kHintBand{0.08f, 0.1f, 0.16f, 0.78f};

void firstRunHint(eg::Node& root) {
  eg::World& w = root.world();
  eg::Node& hintNode = node(w, &root, "FirstRunHint", kHintPlace);
  auto& hint = hintNode.add<FirstRunHint>();
  eg::Node& art = node(w, &hintNode, "Art");
  hint.art = &art;

  eg::Node& band = node(w, &art, "Band", {0, -0.55f, kLift});
  band.add<eg::MeshRenderer>(roundedRect({4.9f, 0.62f}, 0.31f), shadowMaterial()).mutableMesh().setColor(kHintBand);
  label(art, "Text", FirstRunHint::kText, 0.26f, eg::Color::white(), {0, -0.56f, -kLift});
  for (float side : {-1.0f, 1.0f}) {
    eg::Node& arrow = node(w, &art, "Arrow", {side * 1.75f, 0.2f, 0});
    flat(arrow, triangle(0.22f, 0.26f), eg::Color::white()).node().setLocalEulerAngles({0, 0, side < 0 ? 180.0f : 0});
  }

  eg::Node& finger = node(w, &art, "Finger", {0, 0.2f, -2 * kLift});
  hint.finger = &finger;
  eg::Node& ring = node(w, &finger, "Press", {0, 0, kLift});
  flat(ring, arcBand(0.2f, 0.27f, 0, 360, 28), eg::Color::white());
  hint.press = &ring;
  // The finger points down at the ring from above: outline, skin, nail.
  eg::Node& outline = node(w, &finger, "Outline", {0, 0.5f, 0});
  flat(outline, roundedRect({0.38f, 0.98f}, 0.19f), eg::Color{0.2f, 0.14f, 0.1f, 1});
  eg::Node& skin = node(w, &finger, "Skin", {0, 0.5f, -kLift});
  flat(skin, roundedRect({0.3f, 0.9f}, 0.15f), kSkin);
  eg::Node& nail = node(w, &finger, "Nail", {0, 0.22f, -2 * kLift});
  flat(nail, roundedRect({0.18f, 0.2f}, 0.08f), {1, 0.93f, 0.9f, 1});
}

}  // namespace

void addHud(eg::Node& menuRoot, ShooterPlaySceneController& c) {
  firstRunHint(menuRoot);
  sectionPanel(menuRoot);
  progressBar(menuRoot, c);
  coinCounter(menuRoot, c);
  loadingSpinner(menuRoot, c);
}

}  // namespace content
