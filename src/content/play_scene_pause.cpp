// Pausing, as the player sees it: a small round pause button under the coin
// counter while a level is in play, and the pause overlay: the level dimmed
// behind a panel with RESUME, SOUND: ON/OFF and QUIT TO TITLE.
#include "content/play_scene_parts.h"
#include "content/ui_layout.h"
#include "content/ui_shapes.h"
#include "engine/physics/collider.h"
#include "play/controller.h"
#include "state/app_state.h"
#include "ui/pause_screen.h"

namespace content {

namespace {

using namespace ui;

constexpr eg::Vec3 kPauseButtonPlace{-2.5f, 4.62f, 0};
constexpr float kPauseButtonRadius = 0.25f;
// In front of every other menu piece, well inside the menu camera's range.
constexpr float kOverlayDepth = -1.5f;
constexpr eg::Color kDim{0.02f, 0.03f, 0.06f, 0.62f};
constexpr eg::Vec2 kMenuButtonSize{3.6f, 0.9f};
constexpr eg::Color kQuitColor{0.62f, 0.2f, 0.17f, 1};

void pauseButton(eg::Node& root, ShooterPlaySceneController& c) {
  eg::Node& button = node(root.world(), &root, "PauseButton", kPauseButtonPlace);
  flat(button, disc(kPauseButtonRadius, 28), AppState::uiPanelBgColor);
  eg::Node& rim = node(root.world(), &button, "Rim", {0, 0, kLift});
  flat(rim, disc(kPauseButtonRadius + 0.035f, 28), eg::Color::black());
  eg::Node& bars = node(root.world(), &button, "Bars", {0, 0, -kLift});
  flat(bars, merge({{roundedRect({0.08f, 0.26f}, 0.03f), {-0.065f, 0, 0}},
                    {roundedRect({0.08f, 0.26f}, 0.03f), {0.065f, 0, 0}}}));
  // A little larger than the disc: an easy target for a thumb.
  button.add<eg::BoxCollider>().setSize({2.2f * kPauseButtonRadius, 2.6f * kPauseButtonRadius, 0.3f});
  button.add<PauseButton>();
  c.pauseButton = &button;
}

void menuButton(eg::Node& panelNode, const char* name, const char* text, PauseMenuButton::Action action, float y,
                eg::Color color) {
  eg::Node& b = panel(panelNode, name, kMenuButtonSize, 0.3f, {0, y, -2 * kLift}, color);
  auto& button = b.add<PauseMenuButton>();
  button.action = action;
  button.label = &label(b, "Label", text, 0.34f, eg::Color::white(), {0, -0.01f, -kLift});
  b.add<eg::BoxCollider>().setSize({kMenuButtonSize.x, kMenuButtonSize.y, 0.3f});
}

void pauseOverlay(eg::Node& root, ShooterPlaySceneController& c) {
  eg::World& w = root.world();
  eg::Node& screen = node(w, &root, "PauseScreen", {0, 0, kOverlayDepth});
  // Far wider and taller than any screen shape shows; it takes every press
  // that misses the buttons, so nothing behind it is pressed.
  const eg::Vec2 dimSize{kDesignWidth * 2.2f, kDesignHeight * 1.6f};
  eg::Node& dim = node(w, &screen, "Dim", {0, 0, 4 * kLift});
  dim.add<eg::MeshRenderer>(roundedRect(dimSize, 0.01f, 1), shadowMaterial()).mutableMesh().setColor(kDim);
  dim.add<eg::BoxCollider>().setSize({dimSize.x, dimSize.y, 0.05f});

  eg::Node& box = panel(screen, "PausePanel", {4.4f, 4.9f}, 0.4f, {0, 0.4f, 0}, eg::Color{0.13f, 0.17f, 0.24f, 1});
  label(box, "Title", "PAUSED", 0.6f, eg::Color::white(), {0, 1.75f, -kLift});
  menuButton(box, "ResumeButton", "RESUME", PauseMenuButton::Action::resume, 0.55f, AppState::uiPanelBgColor);
  menuButton(box, "SoundButton", "SOUND: ON", PauseMenuButton::Action::sound, -0.55f, {0.2f, 0.33f, 0.55f, 1});
  menuButton(box, "QuitButton", "QUIT TO TITLE", PauseMenuButton::Action::quitToTitle, -1.65f, kQuitColor);
  screen.setActive(false);
  c.pauseScreen = &screen;
}

}  // namespace

void addPause(eg::Node& menuRoot, ShooterPlaySceneController& c) {
  pauseButton(menuRoot, c);
  pauseOverlay(menuRoot, c);
}

}  // namespace content
