// The gun wall on the real play scene: its buttons' first look, buying,
// selecting, too few coins, and the redraws that follow a change.
#include <gtest/gtest.h>

#include "actors/generic_gun.h"
#include "content/gun_prices.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "level/level_item_records.h"
#include "level/shooter_level_manager.h"
#include "play/play_scene_fixture.h"
#include "ui/generic_meter.h"
#include "ui/gun_wall.h"

using eg::test::PlayScene;

namespace {

// Opens the wall on a real play scene with a given number of coins. The members are built before
// the constructor's body runs, so the scene already exists when the coins are set.
struct GunWall {
  explicit GunWall(int coins) {
    AppState::CoinCount(coins);
    s.frames(1);
    PlayScene::controller().openGunwall();
    s.frames(2);  // the wall's buttons set themselves up when it first shows
    // Each button goes into the slot of its gun number less one, GUN1 in 0 and GUN6 in 5, so the
    // order in which the world lists them does not matter.
    for (SelectWeaponButton* b : s.h.world.findComponents<SelectWeaponButton>())
      buttons[static_cast<int>(b->GunType) - 1] = b;
  }
  // Dereferences the slot unchecked; the first test asserts that all six are filled.
  SelectWeaponButton& button(GunTypes g) { return *buttons[static_cast<int>(g) - 1]; }
  static eg::Color bg(const SelectWeaponButton& b) { return b.bgMesh->mesh()->colors().front(); }
  // Looks at the first part alone, which stands for the whole model.
  static eg::Color part(const SelectWeaponButton& b) { return b.GunParts.front()->mesh()->colors().front(); }
  // Which buttons show as selected.
  std::vector<GunTypes> selectedShown() {
    // Gathers every button in the selected colour, in slot order. Comparing the whole list also
    // catches an old selection that was not cleared.
    std::vector<GunTypes> out;
    for (SelectWeaponButton* b : buttons)
      if (bg(*b) == AppState::uiSelectedBgColor) out.push_back(b->GunType);
    return out;
  }
  // Reads the amount in the meter's record, not its drawn text.
  int gunsMeter() const { return PlayScene::controller().GunsUnlockedMeter->GetMeterData()->CurrentAmount; }
  std::string coinsShown() const { return PlayScene::controller().gunwallCoinUI->CoinText->text(); }

  PlayScene s;
  // Borrowed pointers to components in the world of s, null until the constructor finds them.
  std::array<SelectWeaponButton*, 6> buttons{};
};

}  // namespace

TEST(GunWall, StartsWithGunOneOwnedSelectedAndTheOthersDarkWithPrices) {
  GunWall w(0);
  for (SelectWeaponButton* b : w.buttons) ASSERT_NE(b, nullptr);
  const SelectWeaponButton& first = w.button(GunTypes::GUN1);
  EXPECT_FALSE(first.PriceWrapper->activeSelf());
  EXPECT_EQ(GunWall::part(first), first.GunColors.front());
  for (int g = 2; g <= 6; ++g) {
    const SelectWeaponButton& b = w.button(static_cast<GunTypes>(g));
    EXPECT_TRUE(b.PriceWrapper->activeSelf());
    EXPECT_EQ(b.PriceText->text(), std::to_string(content::gunPrice(b.GunType)));
    EXPECT_EQ(GunWall::part(b), eg::Color::black());
    EXPECT_EQ(b.GunParts.front()->material(), b.UnlitMaterial);
  }
  EXPECT_EQ(w.selectedShown(), std::vector<GunTypes>{GunTypes::GUN1});
}

TEST(GunWall, PricesRiseFromGunTwoToGunSix) {
  // Stops at GUN5 because each step compares a gun with the next. Together with the check that
  // GUN2 costs more than 0, this makes all five prices positive.
  for (int g = 2; g < 6; ++g)
    EXPECT_LT(content::gunPrice(static_cast<GunTypes>(g)), content::gunPrice(static_cast<GunTypes>(g + 1)));
  EXPECT_GT(content::gunPrice(GunTypes::GUN2), 0);
}

// What the loot boxes of one level pay when every one of them is shot apart.
static int lootBoxPayout(int level) {
  // Each call counts in a store and world of its own, so no level's count depends on an earlier
  // one.
  auto store = eg::KeyValueStore::inMemory();
  eg::KeyValueStore::setCurrent(store.get());
  AppState::resetForNewProcess();
  // The level to be played is the one after the highest completed, so level 1 needs 0 here.
  AppState::HighestLevelCompleted(level - 1);
  eg::test::Headless h;
  auto& manager = h.world.createNode("Manager").add<ShooterLevelManager>();
  int coins = 0;
  for (const std::string& number : manager.LoadSnippetNumbersInThisLevel()) {
    const auto text = ShooterLevelManager::loadSnippetText(number);
    // A number without a snippet text adds nothing to the payout.
    if (!text) continue;
    // A loot box pays intParam1 + 1 + intParam2, so a box with 4 and 2 would add 7 coins.
    for (const LevelItemRecord& r : readLevelItemRecords(*text, RecordKeepRule::snippet).records)
      if (r.type == LevelItemType::lootBox) coins += r.intParam1 + 1 + r.intParam2;
  }
  // The store dies with this function, so it must stop being the current one first, or later reads
  // would go through a dangling pointer.
  eg::KeyValueStore::setCurrent(nullptr);
  return coins;
}

// A player who shoots two boxes in three buys GUN2 within the first five levels.
TEST(GunWall, GunTwoIsWithinReachOfTheFirstLevelsLootBoxes) {
  int coins = 0;
  for (int level = 1; level <= 5; ++level) {
    const int payout = lootBoxPayout(level);
    EXPECT_GT(payout, 0) << "level " << level << " has no loot box";
    coins += payout;
  }
  // Multiplies before dividing, as these are integers: 100 coins give 66, while 2 / 3 on its own
  // would be 0.
  EXPECT_GE(coins * 2 / 3, content::gunPrice(GunTypes::GUN2));
}

TEST(GunWall, BuyingWithExactlyEnoughCoins) {
  const int cost = content::gunPrice(GunTypes::GUN2);
  // Coins equal to the price are the limit case: the purchase must go through and leave exactly 0.
  GunWall w(cost);
  // Starts after the wall is open, so it holds just what the press logs.
  eg::log::Capture log;
  SelectWeaponButton& b = w.button(GunTypes::GUN2);
  b.onPress();
  EXPECT_TRUE(log.contains("GUN CLICKED: GUN2"));
  EXPECT_TRUE(log.contains("Gun purchased and selected."));
  EXPECT_EQ(AppState::CoinCount(), 0);
  // The spent coins must have reached the store as well, not just the running state.
  EXPECT_EQ(w.s.store->getInt(AppState::key_coinCount), 0);
  EXPECT_TRUE(AppState::IsGunUnlocked(GunTypes::GUN2));
  EXPECT_EQ(AppState::SelectedGun(), GunTypes::GUN2);
  EXPECT_FALSE(b.PriceWrapper->activeSelf());
  EXPECT_EQ(GunWall::part(b), b.GunColors.front());
  EXPECT_EQ(b.GunParts.front()->material(), b.NormalMaterial);
  // Everything the event redraws: meter, backgrounds, coins; and the vehicle.
  EXPECT_EQ(w.gunsMeter(), 2);
  // No frame has run since the press, so the redraws and the vehicle's change of gun must happen
  // inside onPress.
  EXPECT_EQ(w.selectedShown(), std::vector<GunTypes>{GunTypes::GUN2});
  EXPECT_EQ(w.coinsShown(), "0");
  EXPECT_EQ(PlayScene::gun().currentGun->GunType, GunTypes::GUN2);
}

TEST(GunWall, AnOwnedGunIsSelectedWhateverTheCoins) {
  // Prices are whole numbers rising from at least 1 for GUN2, so GUN5 costs 4 or more and 3 coins
  // could not buy it.
  GunWall w(3);
  // Unlocked behind the open wall's back: the press must look up ownership at that moment, not
  // rely on what the button showed at set-up.
  AppState::UnlockGun(GunTypes::GUN5);
  eg::log::Capture log;
  w.button(GunTypes::GUN5).onPress();
  EXPECT_TRUE(log.contains("Gun selected."));
  EXPECT_EQ(AppState::CoinCount(), 3);
  EXPECT_EQ(AppState::SelectedGun(), GunTypes::GUN5);
  EXPECT_EQ(w.selectedShown(), std::vector<GunTypes>{GunTypes::GUN5});
  EXPECT_EQ(PlayScene::gun().currentGun->GunType, GunTypes::GUN5);
}

TEST(GunWall, TooFewCoinsChangesNothing) {
  const int cost = content::gunPrice(GunTypes::GUN3);
  // One coin short, the closest case that must still be refused.
  GunWall w(cost - 1);
  eg::log::Capture log;
  SelectWeaponButton& b = w.button(GunTypes::GUN3);
  b.onPress();
  EXPECT_EQ(log.count("Not enough coins!"), 1);
  EXPECT_EQ(AppState::CoinCount(), cost - 1);
  EXPECT_FALSE(AppState::IsGunUnlocked(GunTypes::GUN3));
  EXPECT_EQ(AppState::SelectedGun(), GunTypes::GUN1);
  EXPECT_TRUE(b.PriceWrapper->activeSelf());
  EXPECT_EQ(GunWall::part(b), eg::Color::black());
  // The count stays at 1, for GUN1, which is owned from the start.
  EXPECT_EQ(w.gunsMeter(), 1);
  EXPECT_EQ(PlayScene::gun().currentGun->GunType, GunTypes::GUN1);
}

// Besides the log line the player sees why nothing happened, and how far off the gun is.
TEST(GunWall, TooFewCoinsShowsAShortNoticeWithTheCoinsStillNeeded) {
  const int cost = content::gunPrice(GunTypes::GUN4);
  GunWall w(cost - 120);
  GunwallNotice& notice = *w.button(GunTypes::GUN4).notice;
  ASSERT_FALSE(notice.Panel->activeSelf()) << "hidden until needed";
  w.button(GunTypes::GUN4).onPress();
  // Gives the panel time to grow to about full size before its scale is checked.
  w.s.frames(30);
  EXPECT_TRUE(notice.Panel->activeSelf());
  EXPECT_NEAR(notice.Panel->localScale().x, 1, 0.1f);
  EXPECT_EQ(notice.NeededText->text(), "NEED 120 MORE COINS");
  // Nothing is pressed in these 180 frames, so the notice has to hide by itself.
  w.s.frames(60 * 3);
  EXPECT_FALSE(notice.Panel->activeSelf()) << "gone after a moment";

  // Now one coin short instead of 120. The second press must show the hidden notice again, work
  // out the amount anew and use the singular COIN.
  AppState::CoinCount(cost - 1);
  w.button(GunTypes::GUN4).onPress();
  w.s.frames(2);
  EXPECT_TRUE(notice.Panel->activeSelf());
  EXPECT_EQ(notice.NeededText->text(), "NEED 1 MORE COIN");
  w.button(GunTypes::GUN1).onPress();  // an owned gun: no notice of its own
  EXPECT_EQ(AppState::SelectedGun(), GunTypes::GUN1);
}

TEST(GunWall, PressesWithControlsDisabledAreRefused) {
  GunWall w(100000);
  // Switched off after the wall has opened, so the refusal comes from the press itself.
  AppState::controlsEnabled = false;
  eg::log::Capture log;
  w.button(GunTypes::GUN6).onPress();
  EXPECT_TRUE(log.contains("Controls disabled"));
  // The gate comes before the click's log line, so a refused press leaves no trace of a click, a
  // purchase or spent coins.
  EXPECT_FALSE(log.contains("GUN CLICKED"));
  EXPECT_FALSE(AppState::IsGunUnlocked(GunTypes::GUN6));
  EXPECT_EQ(AppState::CoinCount(), 100000);
}
