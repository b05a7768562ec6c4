// The menu's buttons outside the gun wall: the lower row (replay, gun wall,
// shop, settings), the side screens' back buttons, and the row that holds
// them. A press on a button hands its action to the play scene controller.
#pragma once
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

enum class MainScreenButtonTypes : int32_t {
  PLAY = 1,
  REPLAY = 2,
  TANK = 3,
  SHOP = 4,
  SETTINGS = 5,
  GUNWALL_BACK = 6,
  SETTINGS_BACK = 7,
};

// The value's name as the code spells it ("TANK"); "UNKNOWN" for other values.
std::string_view buttonTypeName(MainScreenButtonTypes type);

class MainScreenButton : public eg::Component {
public:
  static constexpr eg::Color kIconYellow{1, 0.92156863f, 0.015686275f, 1};
  static constexpr eg::Color kGreyBackground{0.5f, 0.5f, 0.5f, 1};
  static constexpr eg::Color kGreyIcon = kGreyBackground / 1.2f;

  eg::MeshRenderer* bgMesh = nullptr;
  eg::MeshRenderer* fgMesh = nullptr;  // the icon
  MainScreenButtonTypes ButtonType = MainScreenButtonTypes::PLAY;

  void colorNormally();
  // Greys the button two frames from now (after every set-up of the frame has
  // coloured it normally). Only the colours change: it still acts on presses.
  void greyOut();
  eg::Routine greyOutRoutine();

  void onStart() override { colorNormally(); }
  void onPress() override;

private:
  void act();
};

// The lower row of menu buttons.
class LowerButtons : public eg::Component {
public:
  MainScreenButton* Play = nullptr;
  MainScreenButton* Restart = nullptr;
  MainScreenButton* Tank = nullptr;
  MainScreenButton* Shop = nullptr;
  MainScreenButton* Settings = nullptr;

  // Only REPLAY, TANK, SHOP and SETTINGS have a place in the row; any other
  // value is ignored.
  void ShowButton(MainScreenButtonTypes button);
  void HideButton(MainScreenButtonTypes button);
  // Hides (shows) the four, then shows (hides) `button`.
  void HideAllBut(MainScreenButtonTypes button);
  void ShowAllBut(MainScreenButtonTypes button);

private:
  MainScreenButton* buttonFor(MainScreenButtonTypes type) const;
  void setShown(MainScreenButtonTypes type, bool shown);
};
