// The side-screen holder and the gun wall's layout: six gun buttons in
// three rows of two, each with its model turned three-quarters to the
// viewer, its name and its price; the coins above; the back button below.
#include "content/gun_wall.h"

#include "actors/generic_gun.h"
#include "content/gun_models.h"
#include "content/gun_prices.h"
#include "content/settings_page.h"
#include "content/ui_layout.h"
#include "content/ui_shapes.h"
#include "engine/physics/collider.h"
#include "play/controller.h"
#include "ui/gun_wall.h"
#include "ui/main_screen_button.h"

namespace content {

namespace {

using namespace ui;

constexpr eg::Color kBackdrop{0.13f, 0.17f, 0.24f, 1};
constexpr eg::Color kCoinGold{1, 0.8f, 0.12f, 1};
constexpr eg::Color kCoinRim{0.85f, 0.55f, 0.05f, 1};
constexpr eg::Color kTitleColor = eg::Color::white();
constexpr eg::Color kNoticeColor{0.78f, 0.16f, 0.14f, 1};
constexpr eg::Color kNoticeSoftText{1, 0.86f, 0.8f, 1};
constexpr eg::Vec2 kButtonSize{2.55f, 2.05f};
constexpr float kColumnX = 1.38f;
constexpr float kRowY[3] = {1.7f, -0.5f, -2.7f};
// The model's size and turn on its button.
constexpr float kModelScale = 0.62f;
constexpr float kModelTurn = 140;
constexpr float kModelTilt = -22;
// Each model's name on its button, GUN1 to GUN6.
constexpr const char* kGunNames[6] = {"TROOPER", "HORNET", "GLACIER", "INFERNO", "PHANTOM", "TITAN"};

eg::BoxCollider& pressArea(eg::Node& n, eg::Vec2 size, float depth = 0.4f) {
  auto& c = n.add<eg::BoxCollider>();
  c.setSize({size.x, size.y, depth});
  return c;
}

// A coin seen face-on, for the price tags and the coin display.
void coinIcon(eg::Node& parent, eg::Vec3 at, float radius) {
  eg::Node& n = node(parent.world(), &parent, "CoinIcon", at);
  flat(n, disc(radius, 20), kCoinGold);
  eg::Node& rim = node(parent.world(), &n, "Rim", {0, 0, -kLift / 2});
  flat(rim, arcBand(radius * 0.66f, radius * 0.8f), kCoinRim);
}

// A copy of the gun's model on the menu layer, dark or coloured by its button.
GenericGun* modelOnButton(eg::Node& button, GunTypes type) {
  eg::Node& model = button.world().instantiate(gun_models::all()[static_cast<std::size_t>(type) - 1]);
  // Tilted towards the viewer after the turn, so the barrel points down the button.
  eg::Node& tilt = node(button.world(), &button, "ModelTilt", {0, -0.12f, -0.6f});
  tilt.setLocalEulerAngles({kModelTilt, 0, 0});
  model.setParent(&tilt, false);
  model.setLocalEulerAngles({0, kModelTurn, 0});
  model.setLocalScale(kModelScale);
  model.setLayerRecursive(kMenuLayer);
  auto* gun = model.getInChildren<GenericGun>(true);
  if (!gun) return nullptr;
  // The button colours the parts (dark until owned); the model must not.
  gun->setEnabled(false);
  gun_models::assembleAsOnTheVehicle(model, *gun);
  return gun;
}

// Over the middle of the wall, in front of the buttons' models.
GunwallNotice& notice(eg::Node& wall) {
  eg::Node& holder = node(wall.world(), &wall, "GunwallNotice", {0, 0.6f, -2.2f});
  auto& n = holder.add<GunwallNotice>();
  eg::Node& p = panel(holder, "Panel", {4.6f, 1.3f}, 0.3f, eg::Vec3{0}, kNoticeColor);
  label(p, "Text", "Not enough coins!", 0.38f, eg::Color::white(), {0, 0.2f, -kLift});
  n.NeededText = &label(p, "NeededText", "", 0.28f, kNoticeSoftText, {0, -0.32f, -kLift});
  n.Panel = &p;
  return n;
}

SelectWeaponButton& gunButton(eg::Node& wall, GunTypes type, eg::Vec3 at) {
  const std::string name = "GunButton" + gunTypeName(type);
  eg::Node& root = panel(wall, name.c_str(), kButtonSize, 0.22f, at, AppState::uiPanelBgColor);
  auto& button = root.add<SelectWeaponButton>();
  button.GunType = type;
  button.bgMesh = root.get<eg::MeshRenderer>();
  button.Cost = gunPrice(type);
  button.UnlitMaterial = flatMaterial();
  button.NormalMaterial = shadedMaterial();
  // Deep enough to hold the model, so a press on the model is a press on the button.
  pressArea(root, kButtonSize, 2.4f).setCenter({0, 0, -0.8f});

  if (GenericGun* gun = modelOnButton(root, type)) {
    button.GunParts = gun->GunParts;
    button.GunColors = gun->GunColors;
  }
  label(root, "Name", kGunNames[static_cast<std::size_t>(type) - 1], 0.26f, eg::Color::white(), {0, 0.78f, -kLift});

  eg::Node& price = node(root.world(), &root, "PriceWrapper", {0, -0.74f, -kLift});
  price.add<eg::MeshRenderer>(roundedRect({1.3f, 0.42f}, 0.21f), shadowMaterial())
      .mutableMesh()
      .setColor({0, 0, 0, 0.45f});
  coinIcon(price, {-0.42f, 0, -kLift}, 0.14f);
  button.PriceText =
      &label(price, "PriceText", "", 0.26f, eg::Color::white(), {-0.22f, -0.01f, -kLift}, eg::TextAnchor::middleLeft);
  button.PriceWrapper = &price;
  return button;
}

void coinDisplay(eg::Node& wall, ShooterPlaySceneController& c) {
  eg::Node& n = panel(wall, "GunwallCoinUI", {2.2f, 0.62f}, 0.31f, {0, 3.35f, 0});
  auto& ui = n.add<GunwallCoinUI>();
  ui.bgMesh = n.get<eg::MeshRenderer>();
  coinIcon(n, {-0.68f, 0, -kLift}, 0.2f);
  ui.CoinText = &label(n, "CoinText", "0", 0.36f, eg::Color::white(), {0.15f, -0.01f, -kLift});
  c.gunwallCoinUI = &ui;
}

}  // namespace

eg::Node& screenBackdrop(eg::Node& screen, eg::Color color) {
  // Far wider and taller than any screen shape shows.
  const eg::Vec2 size{kDesignWidth * 2.2f, kDesignHeight * 1.6f};
  eg::Node& n = node(screen.world(), &screen, "Backdrop", {0, 0, kLift * 4});
  flat(n, roundedRect(size, 0.01f, 1), color);
  pressArea(n, size, 0.05f);
  return n;
}

eg::Node& backButton(eg::Node& screen, int type, eg::Vec3 position) {
  eg::Node& root = panel(screen, "BackButton", {1.5f, 0.8f}, 0.4f, position);
  auto& button = root.add<MainScreenButton>();
  button.ButtonType = static_cast<MainScreenButtonTypes>(type);
  button.bgMesh = root.get<eg::MeshRenderer>();
  eg::Node& icon = node(screen.world(), &root, "Arrow", {0, 0, -kLift});
  button.fgMesh = &flat(icon, merge({{triangle(0.34f, 0.44f), {-0.2f, 0, 0}, {0, 0, 180}},
                                     {roundedRect({0.42f, 0.16f}, 0.05f), {0.1f, 0, 0}}}));
  pressArea(root, {1.5f, 0.8f});
  return root;
}

eg::Node& gunWallScreen(eg::Node& parent, ShooterPlaySceneController& c) {
  eg::Node& wall = node(parent.world(), &parent, "GunwallScreen");
  screenBackdrop(wall, kBackdrop);
  label(wall, "Title", "GUN WALL", 0.62f, kTitleColor, {0, 4.25f, -kLift});
  coinDisplay(wall, c);
  GunwallNotice& tooFewCoins = notice(wall);
  for (int g = 1; g <= 6; ++g) {
    const int row = (g - 1) / 2;
    const float x = (g % 2 == 1) ? -kColumnX : kColumnX;
    gunButton(wall, static_cast<GunTypes>(g), {x, kRowY[row], 0}).notice = &tooFewCoins;
  }
  backButton(wall, static_cast<int>(MainScreenButtonTypes::GUNWALL_BACK), {0, -4.3f, 0});
  return wall;
}

void addSideScreens(eg::Node& menuRoot, ShooterPlaySceneController& c) {
  eg::World& world = menuRoot.world();
  eg::Node& frame = node(world, &menuRoot, "SideScreensFrame", {0, 0, -kSideScreenLift});
  frame.setLocalScale(kSideScreenSpacing);
  eg::Node& holder = node(world, &frame, "ScreensHolder");
  c.screensHolder = &holder;

  // Undo the frame's scale so each screen is laid out in menu units.
  eg::Node& wallSlot = node(world, &holder, "GunwallSlot", {1, 0, 0});
  wallSlot.setLocalScale(1 / kSideScreenSpacing);
  c.gunwallScreen = &gunWallScreen(wallSlot, c);

  eg::Node& settingsSlot = node(world, &holder, "SettingsSlot", {0.75f, 0, 0});
  settingsSlot.setLocalScale(1 / kSideScreenSpacing);
  c.settingsScreen = &settingsPageScreen(settingsSlot);
}

}  // namespace content
