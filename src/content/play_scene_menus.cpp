// The play scene's menu layer: the root at the menu camera's plane, and on
// it the title panel and title screen picture, the play, next-level and
// lower buttons, the meters, the star panel, the rank and name screens, the
// side screens, the banners and the HUD. Places follow ui_layout.h; the
// screens between the title and the meters share one slot.
#include <string>

#include "content/gun_wall.h"
#include "content/play_scene_parts.h"
#include "content/powerup_buttons.h"
#include "content/rank_screens.h"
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
// in the stars' and rank screen's space (neither shows with it), its
// backdrop behind it.
constexpr eg::Vec3 kGunPicturePlace{0, 1.2f, 1.0f};
constexpr eg::Vec3 kBackdropPlace{0, 0.9f, 2.0f};
constexpr eg::Vec2 kScreenSize = kRankScreenSize;  // the backdrop fills the same slot
constexpr eg::Color kBackdropColor{0.16f, 0.36f, 0.62f, 1};

// Behind the title screen's gun: a dusk sky with a sun and the track's
// edges running into the distance.
eg::Node& backdrop(eg::Node& root) {
  eg::Node& card = panel(root, "BgImage", kScreenSize + eg::Vec2{0, 0.5f}, 0.35f, kBackdropPlace, kBackdropColor);
  eg::Node& sun = node(root.world(), &card, "Sun", {1.4f, 0.45f, -kLift});
  flat(sun, disc(0.36f, 24), {1, 0.8f, 0.3f, 1});
  eg::Node& road = node(root.world(), &card, "Road", {0, -0.55f, -kLift});
  flat(road, polygon({{-1.9f, -0.4f}, {1.9f, -0.4f}, {0.3f, 0.5f}, {-0.3f, 0.5f}}), {0.35f, 0.55f, 0.4f, 1});
  return card;
}

// The intro lifts the title panel by 0.6 of its parent's units and the
// level-complete sequence drops it in from 1 above. In a holder scaled like
// this, those moves carry it clear of the top of any phone screen: the play
// view stays open and the panel drops back in for the end screens.
constexpr float kTitleTravelScale = 8;

void titleScreen(eg::Node& root, ShooterPlaySceneController& c) {
  eg::Node& travel = node(root.world(), &root, "TitlePanelTravel");
  travel.setLocalScale(kTitleTravelScale);
  TitlePanelParts title = makeTitlePanel(travel, "", kTitlePanelPosition / kTitleTravelScale);
  title.panel.setLocalScale(1 / kTitleTravelScale);
  c.titlePanel = &title.panel;
  c.titleText = &title.titleText;
  // The gun stands in front of its picture and goes with it: from the third
  // completed level the rank screen takes the picture's place.
  c.bgImage = &backdrop(root);
  c.introScreenGunGraphic = &makeIntroScreenGunGraphic(*c.bgImage, kGunPicturePlace - kBackdropPlace).node();
  // The rank line of the title screen: kept empty, the rank screen shows the rank.
  c.rankText = &label(root, "RankText", "", 0.3f, eg::Color::white(), kRankScreenPosition);
}

void endScreens(eg::Node& root, ShooterPlaySceneController& c) {
  c.starHolder = &makeStarHolder(root).holder;
  eg::Node& screens = node(root.world(), &root, "RankScreens", kRankScreenPosition);
  c.rankScreen = &makeRankScreen(screens, {0, 0, -6 * kLift}).node();
  c.usernameScreen = &makeUsernameScreen(screens, {0, 0, -8 * kLift}).node();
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
  addPause(root, c);
}

}  // namespace content
