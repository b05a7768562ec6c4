// The gun wall: one button per gun model, showing the model (in its colours
// when owned, dark when not), its price until it is bought, and which gun is
// selected; and a display of the coins to spend. A press selects an owned
// gun, or buys and selects one the player can afford. Every change goes
// through the play scene controller's selected-gun event, which recolours
// the buttons, refreshes the coins and redraws the guns meter.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "fx/mover.h"
#include "state/app_state.h"

namespace eg {
class MeshRenderer;
class TextMesh;
}  // namespace eg

// "GUN3" for GunTypes::GUN3; "UNKNOWN" for values outside GUN1..GUN6.
std::string gunTypeName(GunTypes gun);

// A short message over the wall saying why a press did nothing: "Not enough
// coins!" and how many more the gun needs. It pops in, stays a moment and
// shrinks away; a second press shows it afresh.
class GunwallNotice : public eg::Component {
public:
  static constexpr float kShownRealSeconds = 1.6f;

  eg::Node* Panel = nullptr;           // shown while the message is up
  eg::TextMesh* NeededText = nullptr;  // "NEED 120 MORE COINS"

  void ShowNotEnoughCoins(int coinsShort);
  void onStart() override;

private:
  eg::Routine popInThenAway();
  Tolvane::Util::Mover mover_;
};

class SelectWeaponButton : public eg::Component {
public:
  // ---- set in the scene content
  GunTypes GunType = GunTypes::GUN1;
  eg::MeshRenderer* bgMesh = nullptr;  // recoloured to show the selected gun
  eg::Node* PriceWrapper = nullptr;    // hidden once the gun is owned
  eg::TextMesh* PriceText = nullptr;
  int32_t Cost = 0;  // coins; the content's price table sets it
  // The model's parts on the button and each part's colour when owned.
  std::vector<eg::MeshRenderer*> GunParts;
  std::vector<eg::Color> GunColors;
  eg::MaterialRef UnlitMaterial;    // parts of a gun not yet owned
  eg::MaterialRef NormalMaterial;   // parts of an owned gun
  GunwallNotice* notice = nullptr;  // optional: tells the player a gun is out of reach

  // Registered with the selected-gun event at set-up.
  std::function<void()> gunChangeListener;

  void onStart() override;
  void onPress() override;
  void gunChanged();
  void ColorGun();
  void GreyGun();

private:
  void buy();
  void select();
  void showAsSelected();
};

class GunwallCoinUI : public eg::Component {
public:
  eg::TextMesh* CoinText = nullptr;
  eg::MeshRenderer* bgMesh = nullptr;
  std::function<void()> gunChangeListener;

  void onStart() override;
  void UpdateCointCount();
  void gunChanged() { UpdateCointCount(); }
};
