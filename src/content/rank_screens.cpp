// The rank and name entry screens' layout, colours and gun models.
#include "content/rank_screens.h"

#include <vector>

#include "actors/generic_gun.h"
#include "content/gun_models.h"
#include "content/ui_shapes.h"
#include "engine/physics/collider.h"
#include "state/app_state.h"

namespace content {

namespace {

using namespace ui;

constexpr eg::Color kPanelColor{0.1f, 0.12f, 0.2f, 1};
constexpr eg::Color kTextColor = eg::Color::white();
constexpr eg::Color kDarkText{0.1f, 0.12f, 0.2f, 1};
constexpr eg::Color kHintColor{0.62f, 0.68f, 0.8f, 1};
constexpr eg::Color kRuleColor{0.35f, 0.4f, 0.55f, 1};
constexpr eg::Color kMedalColors[3] = {{1, 0.8f, 0.15f, 1}, {0.8f, 0.82f, 0.88f, 1}, {0.85f, 0.52f, 0.25f, 1}};

// ---- the board's columns (panel space): badge or number, name, gun
constexpr float kNumberX = -1.6f;
constexpr float kNameX = -1.02f;
constexpr float kNameMaxWidth = 2.0f;
constexpr float kGunX = 1.52f;
constexpr float kLeaderY[3] = {0.64f, 0.28f, -0.08f};
constexpr float kYouY = -0.64f;
constexpr float kTextSize = 0.28f;
// The gun seen three-quarters from the front, a little from above. The
// holder's scale makes up for the small scale the line gives its model.
constexpr float kGunTurn = 140, kGunTilt = -20;
constexpr float kGunSize = 0.26f;
// Nearer the camera than the panel, so the model's back is not inside it.
constexpr float kModelDepth = -0.5f;

// A gun model for the menu layer: parts put together as on the vehicle and
// shaded without fog, so the small copy reads like the gun wall's.
std::vector<eg::Template> rankLineModels() {
  std::vector<eg::Template> out;
  for (const eg::Template& model : gun_models::all()) {
    out.push_back([model](eg::World& world) -> eg::Node& {
      eg::Node& root = world.instantiate(model);
      if (auto* gun = root.getInChildren<GenericGun>(true)) {
        gun_models::assembleAsOnTheVehicle(root, *gun);
        for (eg::MeshRenderer* part : gun->GunParts)
          if (part) part->setMaterial(shadedMaterial());
      }
      root.setLayerRecursive(kMenuLayer);
      return root;
    });
  }
  return out;
}

RankPlayer& rankLine(eg::Node& screen, const char* name, float y, eg::Color textColor,
                     const std::vector<eg::Template>& models) {
  eg::Node& line = node(screen.world(), &screen, name, {0, y, -kLift});
  auto& player = line.add<RankPlayer>();
  player.gunModels = models;
  player.maxNameWidth = kNameMaxWidth;
  player.PlayerText =
      &label(line, "PlayerText", "", kTextSize, textColor, {kNameX, 0, -kLift}, eg::TextAnchor::middleLeft);
  // Tilt, then turn: the model's own rotation is left to the line.
  eg::Node& tilt = node(screen.world(), &line, "GunTilt", {kGunX, -0.1f, kModelDepth});
  tilt.setLocalEulerAngles({kGunTilt, 0, 0});
  player.GunHolder = &node(screen.world(), &tilt, "GunHolder");
  player.GunHolder->setLocalEulerAngles({0, kGunTurn, 0});
  player.GunHolder->setLocalScale(kGunSize / 0.004f);
  return player;
}

// A leader's number sits on a medal badge.
RankPlayer& leaderLine(eg::Node& screen, int place, const std::vector<eg::Template>& models) {
  const std::string name = "Rank" + std::to_string(place + 1);
  RankPlayer& player = rankLine(screen, name.c_str(), kLeaderY[place], kTextColor, models);
  eg::Node& badge = node(screen.world(), &player.node(), "Badge", {kNumberX, 0, -kLift});
  flat(badge, disc(0.17f, 28), kMedalColors[place]);
  eg::Node& rim = node(screen.world(), &badge, "Rim", {0, 0, -kLift / 2});
  const eg::Color medal = kMedalColors[place];
  flat(rim, arcBand(0.13f, 0.145f), {medal.r * 0.8f, medal.g * 0.8f, medal.b * 0.8f, 1});
  player.NumberText = &label(badge, "NumberText", "", 0.22f, kDarkText, {0, 0.01f, -kLift});
  return player;
}

// The player's line stands out on a band in the highlight colour.
RankPlayer& playerLine(eg::Node& screen, const std::vector<eg::Template>& models) {
  eg::Node& band = node(screen.world(), &screen, "YouBand", {0, kYouY, -kLift / 2});
  flat(band, roundedRect({kRankScreenSize.x - 0.3f, 0.42f}, 0.15f), AppState::uiSelectedBgColor);
  RankPlayer& player = rankLine(screen, "RankYou", kYouY, kDarkText, models);
  player.NumberText = &label(player.node(), "NumberText", "", 0.23f, kDarkText, {kNumberX, 0, -kLift});
  return player;
}

// Dots between the leaders and the player: places in between are left out.
void dottedRule(eg::Node& screen, float y) {
  eg::Node& rule = node(screen.world(), &screen, "Rule", {0, y, -kLift});
  std::vector<ui::Piece> dots;
  for (int i = -9; i <= 9; ++i) dots.push_back({disc(0.025f, 8), {i * 0.2f, 0, 0}});
  flat(rule, merge(dots), kRuleColor);
}

eg::BoxCollider& pressArea(eg::Node& n, eg::Vec2 size, eg::Vec3 center, float depth) {
  auto& c = n.add<eg::BoxCollider>();
  c.setSize({size.x, size.y, depth});
  c.setCenter(center);
  return c;
}

}  // namespace

RankScreen& makeRankScreen(eg::Node& parent, eg::Vec3 position) {
  eg::Node& root = panel(parent, "RankScreen", kRankScreenSize, 0.3f, position, kPanelColor);
  // Deep enough to hold the models, so a press on a gun is a press on the board.
  pressArea(root, kRankScreenSize, {0, 0, kModelDepth / 2}, 1.4f);
  auto& screen = root.add<RankScreen>();
  screen.bgMesh = root.get<eg::MeshRenderer>();
  screen.BGColor = kPanelColor;
  const std::vector<eg::Template> models = rankLineModels();
  screen.Rank1 = &leaderLine(root, 0, models);
  screen.Rank2 = &leaderLine(root, 1, models);
  screen.Rank3 = &leaderLine(root, 2, models);
  dottedRule(root, (kLeaderY[2] + kYouY) / 2 + 0.02f);
  screen.RankYou = &playerLine(root, models);
  return screen;
}

UsernameScreen& makeUsernameScreen(eg::Node& parent, eg::Vec3 position) {
  eg::Node& root = panel(parent, "UsernameScreen", kRankScreenSize, 0.3f, position, kPanelColor);
  auto& screen = root.add<UsernameScreen>();
  screen.bgMesh = root.get<eg::MeshRenderer>();
  screen.BGColor = kPanelColor;
  label(root, "Prompt", "ENTER YOUR NAME", 0.28f, kTextColor, {0, 0.62f, -kLift});

  eg::Node& input = panel(root, "Input", {3.8f, 0.52f}, 0.14f, {0, 0.12f, -kLift});
  screen.inputMesh = input.get<eg::MeshRenderer>();
  screen.InputColor = {0.95f, 0.95f, 0.95f, 1};
  screen.InputText = &label(input, "InputText", AppState::Username(), 0.3f, kDarkText, {0, 0, -kLift});
  screen.caret = &node(root.world(), &input, "Caret", {0, 0, -kLift});
  flat(*screen.caret, roundedRect({0.035f, 0.32f}, 0.015f), kDarkText);
  screen.caret->setActive(false);
  label(root, "Hint", "Up to 12 characters", 0.17f, kHintColor, {0, -0.27f, -kLift});

  constexpr eg::Vec2 kDoneSize{1.6f, 0.46f};
  constexpr eg::Vec3 kDonePlace{0, -0.64f, -kLift};
  eg::Node& done = panel(root, "DoneButton", kDoneSize, 0.23f, kDonePlace);
  screen.doneBtnMesh = done.get<eg::MeshRenderer>();
  screen.DoneBtnColor = AppState::uiPanelBgColor;
  screen.DoneBtnText = &label(done, "DoneBtnText", "DONE", 0.28f, kTextColor, {0, 0, -kLift});
  // The press lands on the screen's own node, over the DONE button only.
  pressArea(root, kDoneSize, {kDonePlace.x, kDonePlace.y, 0}, 0.4f);
  return screen;
}

}  // namespace content
