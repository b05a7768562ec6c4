// Gun wall buttons and coin display: set-up, presses (buy or select), and
// the handlers of the selected-gun event.
#include "ui/gun_wall.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "fx/mesh_colouring.h"
#include "play/controller.h"
#include "ui/button_support.h"

namespace {

using ui_support::colour;

void dress(eg::MeshRenderer* part, const eg::MaterialRef& material, eg::Color c) {
  // An unset material leaves the part on the one it has, and only the colour changes.
  if (material) part->setMaterial(material);
  colour(part, c);
}

}  // namespace

std::string gunTypeName(GunTypes gun) {
  const int g = static_cast<int>(gun);
  return g >= 1 && g <= 6 ? "GUN" + std::to_string(g) : "UNKNOWN";
}

// ---------------------------------------------------------------- GunwallNotice
void GunwallNotice::onStart() {
  EG_ASSERT(Panel && NeededText);
  Panel->setActive(false);
}

void GunwallNotice::ShowNotEnoughCoins(int coinsShort) {
  NeededText->setText("NEED " + std::to_string(coinsShort) + (coinsShort == 1 ? " MORE COIN" : " MORE COINS"));
  // Stops the routine of an earlier press first; left running, it would shrink and hide the panel
  // while the new message is up.
  stopAllRoutines();
  Panel->setActive(true);
  startRoutine(popInThenAway());
}

eg::Routine GunwallNotice::popInThenAway() {
  co_await mover_.ScaleBounce(*Panel, 0.01f, 1, 1.1f, 0.99f, 0.9f);
  // Counted in real time, so a changed time scale neither shortens nor prolongs the message.
  co_await eg::WaitRealSeconds{kShownRealSeconds};
  co_await mover_.ScaleTo(*Panel, 0.01f, 0.8f);
  Panel->setActive(false);
}

// ---------------------------------------------------------------- SelectWeaponButton
void SelectWeaponButton::onStart() {
  // The listener captures this button, so it may be called only while the button exists.
  gunChangeListener = [this] { gunChanged(); };
  if (auto* c = ShooterPlaySceneController::staticRef) c->registerListenerForGunChange(gunChangeListener);
  EG_ASSERT(PriceText && PriceWrapper);
  PriceText->setText(std::to_string(Cost));
  if (AppState::IsGunUnlocked(GunType)) {
    ColorGun();
    PriceWrapper->setActive(false);
  } else {
    GreyGun();
  }
  // Sets the first background straight from the stored selection, without waiting for an event.
  gunChanged();
}

void SelectWeaponButton::onPress() {
  if (!AppState::controlsEnabled) {
    eg::log::info("Controls disabled");
    return;
  }
  eg::log::info("GUN CLICKED: " + gunTypeName(GunType));
  const bool owned = AppState::IsGunUnlocked(GunType);
  // With a Cost of 120, exactly 120 coins buy the gun; 100 coins fall through to the last branch,
  // and the notice is told 20.
  if (!owned && AppState::CoinCount() >= Cost) {
    buy();
  } else if (owned) {
    select();
  } else {
    eg::log::info("Not enough coins!");
    if (notice) notice->ShowNotEnoughCoins(Cost - AppState::CoinCount());
    return;
  }
  // AppState is updated before the event is sent, because the listeners read SelectedGun() and
  // CoinCount() from it. A press refused for lack of coins has returned already and sends nothing.
  if (auto* c = ShooterPlaySceneController::staticRef) {
    c->invokeGunChange();
    c->LoadSelectedGun();
  }
}

void SelectWeaponButton::buy() {
  // On false nothing was paid or unlocked, so the price and the dark model stay.
  if (!AppState::BuyGun(GunType, Cost)) return;
  eg::log::info("Gun purchased and selected.");
  showAsSelected();
  PriceWrapper->setActive(false);
  ColorGun();
}

void SelectWeaponButton::select() {
  eg::log::info("Gun selected.");
  AppState::SelectedGun(GunType);
  showAsSelected();
}

// Colours this button alone; the previously selected one loses its highlight in gunChanged(), when
// the event reaches it.
void SelectWeaponButton::showAsSelected() { colour(bgMesh, AppState::uiSelectedBgColor); }

// Only the background: the model keeps its colouring.
void SelectWeaponButton::gunChanged() {
  colour(bgMesh, AppState::SelectedGun() == GunType ? AppState::uiSelectedBgColor : AppState::uiPanelBgColor);
}

void SelectWeaponButton::ColorGun() {
  // GunColors may be shorter than GunParts: with three parts and two colours, the third part turns
  // white.
  for (std::size_t i = 0; i < GunParts.size(); ++i)
    dress(GunParts[i], NormalMaterial, i < GunColors.size() ? GunColors[i] : eg::Color::white());
}

void SelectWeaponButton::GreyGun() {
  // GunColors is left untouched, so ColorGun() can bring the colours back after a purchase.
  for (eg::MeshRenderer* part : GunParts) dress(part, UnlitMaterial, eg::Color::black());
}

// ---------------------------------------------------------------- GunwallCoinUI
void GunwallCoinUI::onStart() {
  // Without a controller the background keeps its colour and no listener is registered, but the
  // count is still drawn once below.
  if (auto* c = ShooterPlaySceneController::staticRef) {
    colour(bgMesh, c->coinCountBgColor);
    gunChangeListener = [this] { gunChanged(); };
    c->registerListenerForGunChange(gunChangeListener);
  }
  UpdateCointCount();
}

void GunwallCoinUI::UpdateCointCount() {
  EG_ASSERT(CoinText);
  CoinText->setText(std::to_string(AppState::CoinCount()));
}
