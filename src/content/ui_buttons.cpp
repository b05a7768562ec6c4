// Menu button templates.
#include "content/ui_buttons.h"

#include "content/ui_icons.h"
#include "content/ui_shapes.h"
#include "engine/physics/collider.h"

namespace content {

namespace {

constexpr eg::Vec2 kSquareButton{1.0f, 1.0f};
constexpr eg::Vec2 kWideButton{2.7f, 1.05f};
// Centre to centre: square buttons 1 unit wide are left with gaps of 0.35, and the row spans 2 *
// 1.35 + 1 = 3.7 of the design rectangle's 5.625 units.
constexpr float kRowSpacing = 1.35f;

// A pressable panel: its node carries the panel's renderer and the collider.
eg::Node& buttonPanel(eg::Node& parent, const char* name, eg::Vec2 size, float cornerRadius, eg::Vec3 position) {
  eg::Node& button = ui::panel(parent, name, size, cornerRadius, position);
  // The collider is a plain box of the panel's full size, so the corners cut away by the rounding
  // still belong to it.
  button.add<eg::BoxCollider>().setSize({size.x, size.y, 0.1f});
  return button;
}

// The icon hangs on a child one kLift nearer the camera, since panel and icon would otherwise lie
// at the same depth. The lift is added to `at`, so callers leave its z at 0.
eg::MeshRenderer& icon(eg::Node& button, eg::MeshRef mesh, eg::Vec3 at = eg::Vec3{0}, float scale = 1) {
  eg::Node& n = ui::node(button.world(), &button, "Icon", at + eg::Vec3{0, 0, -ui::kLift});
  n.setLocalScale(scale);
  return ui::flat(n, std::move(mesh));
}

// B must offer bgMesh and arrowMesh, pointers to renderers that are filled from the new panel and
// icon.
template <class B>
B& arrowButton(eg::Node& parent, const char* name, eg::Vec3 position, const char* text, float textX, eg::MeshRef arrow,
               float arrowX) {
  eg::Node& button = buttonPanel(parent, name, kWideButton, 0.38f, position);
  auto& b = button.add<B>();
  b.bgMesh = button.get<eg::MeshRenderer>();
  b.arrowMesh = &icon(button, std::move(arrow), {arrowX, 0, 0}, 1.0f);
  // Text and arrow lie at the same depth, so textX and arrowX have to keep them apart: PLAY has
  // its arrow at -0.8 and its text at 0.3, on a panel reaching from -1.35 to 1.35.
  ui::label(button, "Label", text, 0.5f, eg::Color::white(), {textX, 0.02f, -ui::kLift});
  return b;
}

}  // namespace

MainScreenButton& makeMainScreenButton(eg::Node& parent, const char* name, MainScreenButtonTypes type,
                                       eg::MeshRef iconMesh, eg::Vec3 position) {
  eg::Node& button = buttonPanel(parent, name, kSquareButton, 0.26f, position);
  auto& b = button.add<MainScreenButton>();
  b.ButtonType = type;
  b.bgMesh = button.get<eg::MeshRenderer>();
  b.fgMesh = &icon(button, std::move(iconMesh), eg::Vec3{0}, 0.95f);
  return b;
}

LowerButtons& makeLowerButtons(eg::Node& parent, eg::Vec3 position) {
  eg::Node& row = ui::node(parent.world(), &parent, "LowerButtons", position);
  auto& lower = row.add<LowerButtons>();
  using T = MainScreenButtonTypes;
  namespace icons = ui::icons;
  lower.Restart = &makeMainScreenButton(row, "Restart", T::REPLAY, icons::replay(), {-kRowSpacing, 0, 0});
  lower.Tank = &makeMainScreenButton(row, "Tank", T::TANK, icons::tank(), {0, 0, 0});
  lower.Shop = &makeMainScreenButton(row, "Shop", T::SHOP, icons::shop(), {0, 0, 0});
  lower.Settings = &makeMainScreenButton(row, "Settings", T::SETTINGS, icons::gear(), {kRowSpacing, 0, 0});
  lower.Play = &makeMainScreenButton(row, "Play", T::PLAY, icons::play(), {0, 0, 0});
  // Tank, Shop and Play all stand at x = 0, so only one of them may be active at a time. The
  // hidden two are fully built and their pointers set, so activating a node is enough to show it.
  lower.Shop->node().setActive(false);
  lower.Play->node().setActive(false);
  return lower;
}

MainScreenButton& makeBackButton(eg::Node& parent, MainScreenButtonTypes type, eg::Vec3 position) {
  // Any type but SETTINGS_BACK gets the name GunwallBack; the type itself is passed on unchanged.
  const char* name = type == MainScreenButtonTypes::SETTINGS_BACK ? "SettingsBack" : "GunwallBack";
  return makeMainScreenButton(parent, name, type, ui::icons::back(), position);
}

ShooterPlayButton& makePlayButton(eg::Node& parent, eg::Vec3 position) {
  return arrowButton<ShooterPlayButton>(parent, "PlayButton", position, "PLAY", 0.3f, ui::icons::play(), -0.8f);
}

NextShooterLevelButton& makeNextLevelButton(eg::Node& parent, eg::Vec3 position) {
  return arrowButton<NextShooterLevelButton>(parent, "NextLevelButton", position, "NEXT", -0.36f, ui::icons::next(),
                                             0.85f);
}

}  // namespace content
