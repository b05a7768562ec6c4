// The play scene's menu layer: the root at the menu camera's plane, and on
// it the title panel and title screen picture, the play, next-level and
// lower buttons, the meters, the star panel, the rank and name screens, the
// side screens, the banners and the HUD. Places follow ui_layout.h; the
// screens between the title and the meters share one slot.
#include <string>

#include "content/coins_and_shots.h"
#include "content/gun_wall.h"
#include "content/play_scene_parts.h"
#include "content/powerup_buttons.h"
#include "content/ui_buttons.h"
#include "content/ui_layout.h"
#include "content/ui_letters.h"
#include "content/ui_meters.h"
#include "content/ui_panels.h"
#include "content/ui_shapes.h"
#include "engine/physics/collider.h"
#include "play/controller.h"
#include "state/app_state.h"

namespace content {

namespace {

using namespace ui;

// The shared places of ui_layout.h; the title screen's gun picture stands
// in the stars' and rank screen's space (neither shows with it but the rank
// screen, in front), its backdrop behind it.
constexpr eg::Vec3 kGunPicturePlace{0, 1.85f, 1.0f};
constexpr eg::Vec3 kBackdropPlace{0, 1.3f, 2.0f};
constexpr eg::Vec2 kScreenSize{4.6f, 1.95f};  // rank and name screens, backdrop
constexpr eg::Color kBackdropColor{0.16f, 0.36f, 0.62f, 1};
constexpr eg::Color kRankPanelColor{0.1f, 0.12f, 0.2f, 1};
constexpr eg::Color kRankTextColor = eg::Color::white();
constexpr eg::Color kRankYouColor{1, 0.78431374f, 0, 1};  // the highlight colour
constexpr eg::Color kInputColor{0.95f, 0.95f, 0.95f, 1};
constexpr eg::Color kInputTextColor{0.1f, 0.1f, 0.1f, 1};

// Behind the title screen's gun: a dusk sky with a sun and the track's
// edges running into the distance.
eg::Node& backdrop(eg::Node& root) {
  eg::Node& card = panel(root, "BgImage", kScreenSize + eg::Vec2{0, 0.5f}, 0.35f, kBackdropPlace,
                         kBackdropColor);
  eg::Node& sun = node(root.world(), &card, "Sun", {1.4f, 0.45f, -kLift});
  flat(sun, disc(0.36f, 24), {1, 0.8f, 0.3f, 1});
  eg::Node& road = node(root.world(), &card, "Road", {0, -0.55f, -kLift});
  flat(road, polygon({{-1.9f, -0.4f}, {1.9f, -0.4f}, {0.3f, 0.5f}, {-0.3f, 0.5f}}), {0.35f, 0.55f, 0.4f, 1});
  return card;
}

// ---- the rank screen: three leaders and the player's line. Each line has
// the named parts its behaviour fills: NumberText, GunHolder, PlayerText.
void rankLine(eg::Node& screen, const char* name, float y, const std::string& number, const std::string& player,
              eg::Color color) {
  eg::Node& line = node(screen.world(), &screen, name, {0, y, -kLift});
  label(line, "NumberText", number, 0.3f, color, {-1.75f, 0, 0}, eg::TextAnchor::middleLeft);
  node(screen.world(), &line, "GunHolder", {-0.55f, -0.05f, -kLift});
  label(line, "PlayerText", player, 0.3f, color, {-0.1f, 0, 0}, eg::TextAnchor::middleLeft);
}

eg::Node& rankScreen(eg::Node& holder) {
  eg::Node& screen = panel(holder, "RankScreen", kScreenSize, 0.3f, {0, 0, -6 * kLift}, kRankPanelColor);
  screen.add<eg::BoxCollider>().setSize({kScreenSize.x, kScreenSize.y, 0.1f});
  rankLine(screen, "Rank1", 0.62f, "1", "Rudbeck77", kRankTextColor);
  rankLine(screen, "Rank2", 0.22f, "2", "Pomelo", kRankTextColor);
  rankLine(screen, "Rank3", -0.18f, "3", "zzzOrlazzz", kRankTextColor);
  rankLine(screen, "RankYou", -0.65f, "", "You", kRankYouColor);
  return screen;
}

// ---- the name screen: a prompt, the input box and the done button.
eg::Node& usernameScreen(eg::Node& holder) {
  eg::Node& screen = panel(holder, "UsernameScreen", kScreenSize, 0.3f, {0, 0, -8 * kLift}, kRankPanelColor);
  screen.add<eg::BoxCollider>().setSize({kScreenSize.x, kScreenSize.y, 0.1f});
  label(screen, "Prompt", "YOUR NAME", 0.3f, eg::Color::white(), {0, 0.6f, -kLift});
  eg::Node& input = panel(screen, "Input", {3.8f, 0.55f}, 0.12f, {0, 0.05f, -kLift}, kInputColor);
  label(input, "InputText", AppState::Username(), 0.3f, kInputTextColor, {0, 0, -kLift});
  eg::Node& done = panel(screen, "DoneButton", {1.6f, 0.48f}, 0.24f, {0, -0.62f, -kLift}, AppState::uiPanelBgColor);
  label(done, "DoneBtnText", "DONE", 0.28f, eg::Color::white(), {0, 0, -kLift});
  return screen;
}

// The title panel stays up during play (the intro lifts it a little): a
// size smaller, it leaves the track ahead in view and the HUD row clear.
constexpr float kTitlePanelScale = 0.8f;

void titleScreen(eg::Node& root, ShooterPlaySceneController& c) {
  TitlePanelParts title = makeTitlePanel(root, "");
  title.panel.setLocalScale(kTitlePanelScale);
  c.titlePanel = &title.panel;
  c.titleText = &title.titleText;
  c.bgImage = &backdrop(root);
  c.introScreenGunGraphic = &makeIntroScreenGunGraphic(root, kGunPicturePlace).node();
  // The rank line of the title screen: kept empty, the rank screen shows the rank.
  c.rankText = &label(root, "RankText", "", 0.3f, eg::Color::white(), kRankScreenPosition);
}

void endScreens(eg::Node& root, ShooterPlaySceneController& c) {
  c.starHolder = &makeStarHolder(root).holder;
  eg::Node& screens = node(root.world(), &root, "RankScreens", kRankScreenPosition);
  c.rankScreen = &rankScreen(screens);
  c.usernameScreen = &usernameScreen(screens);
  MeterHolder meters = makeMetersWrapper(root);
  c.MetersWrapper = &meters.wrapper;
  c.GunsUnlockedMeter = &meters.gunsUnlocked;
  c.WorldProgressMeter = &meters.worldProgress;
  c.KnockedBlocksMeter = &meters.knockedBlocks;
}

void buttons(eg::Node& root, ShooterPlaySceneController& c) {
  c.playButton = &makePlayButton(root).node();
  c.nextLevelButton = &makeNextLevelButton(root).node();
  c.lowerButtons = &makeLowerButtons(root);
}

void banners(eg::Node& root, ShooterPlaySceneController& c) {
  LetterBanner side = makeLetterBanner(root, "SideCannonBanner", "SIDE CANNONS!", kSideCannonBannerColor);
  c.sideCannonLetterHolder = &side.holder;
  c.sideCannonPowerupLetters = side.letters;
  c.sideCannonLetterBgPanel = &side.bgPanel;
  LetterBanner boss = makeLetterBanner(root, "BossFightBanner", "BOSS FIGHT!", kBossFightBannerColor);
  c.bossFightLetterHolder = &boss.holder;
  c.bossFightLetters = boss.letters;
  c.bossFightLetterBgPanel = &boss.bgPanel;
}

}  // namespace

void addMenusAndHud(eg::World& world, ShooterPlaySceneController& c) {
  eg::Node& root = ui::node(world, nullptr, "MenuRoot");
  makeMenuCamera(root);
  titleScreen(root, c);
  endScreens(root, c);
  buttons(root, c);
  banners(root, c);
  addPowerupButtons(root, c);
  addSideScreens(root, c);
  addHud(root, c);
  coins_and_shots::addTo(world, c);
}

}  // namespace content
