// The settings page: a title, two rows that each switch one setting on a
// press anywhere on the row, the swing row with its minus and plus buttons,
// the version line and the back button.
#include "content/settings_page.h"

#include "content/gun_wall.h"
#include "content/ui_layout.h"
#include "content/ui_shapes.h"
#include "engine/physics/collider.h"
#include "state/app_state.h"
#include "ui/main_screen_button.h"
#include "ui/settings_page.h"

namespace content {

namespace {

using namespace ui;

constexpr eg::Color kBackdrop{0.13f, 0.17f, 0.24f, 1};
constexpr eg::Color kVersionColor{0.6f, 0.65f, 0.72f, 1};
constexpr eg::Vec2 kRowSize{4.9f, 1.1f};
constexpr eg::Vec2 kTrackSize{1.1f, 0.5f};

void toggleRow(eg::Node& page, const char* name, const char* text, SettingsToggle::Setting setting, float y) {
  eg::Node& row = panel(page, name, kRowSize, 0.3f, {0, y, 0}, AppState::uiPanelBgColor);
  auto& toggle = row.add<SettingsToggle>();
  toggle.setting = setting;
  row.add<eg::BoxCollider>().setSize({kRowSize.x, kRowSize.y, 0.4f});
  label(row, "Label", text, 0.3f, eg::Color::white(), {-2.2f, -0.01f, -kLift}, eg::TextAnchor::middleLeft);

  eg::Node& track = node(page.world(), &row, "Switch", {1.7f, 0.08f, -kLift});
  toggle.trackMesh = &flat(track, roundedRect(kTrackSize, kTrackSize.y / 2));
  eg::Node& knob = node(page.world(), &track, "Knob", {0, 0, -kLift});
  flat(knob, disc(0.2f, 20));
  toggle.knob = &knob;
  toggle.stateText = &label(row, "State", "", 0.2f, eg::Color::white(), {1.7f, -0.34f, -kLift});
}

// SWING, a minus button, the percentage, a plus button.
void swingRow(eg::Node& page, float y) {
  eg::Node& row = panel(page, "SwingRow", kRowSize, 0.3f, {0, y, 0}, AppState::uiPanelBgColor);
  label(row, "Label", "SWING", 0.3f, eg::Color::white(), {-2.2f, -0.01f, -kLift}, eg::TextAnchor::middleLeft);
  eg::TextMesh& value = label(row, "Value", "100%", 0.28f, eg::Color::white(), {1.05f, -0.01f, -kLift});
  for (const int sign : {-1, 1}) {
    eg::Node& b = node(page.world(), &row, sign < 0 ? "SwingDown" : "SwingUp", {1.05f + sign * 0.95f, 0, -kLift});
    flat(b, disc(0.3f, 24), SettingsToggle::kOnColor);
    eg::Node& mark = node(page.world(), &b, "Mark", {0, 0, -kLift});
    flat(mark,
         sign < 0 ? roundedRect({0.3f, 0.08f}, 0.03f)
                  : merge({{roundedRect({0.3f, 0.08f}, 0.03f)}, {roundedRect({0.08f, 0.3f}, 0.03f)}}),
         AppState::uiPanelBgColor);
    auto& button = b.add<SwingSensitivityButton>();
    button.step = sign * PlayerPreferences::kSwingStep;
    button.valueText = &value;
    b.add<eg::BoxCollider>().setSize({0.8f, 0.8f, 0.3f});
  }
}

}  // namespace

eg::Node& settingsPageScreen(eg::Node& parent) {
  eg::Node& page = node(parent.world(), &parent, "SettingsScreen");
  screenBackdrop(page, kBackdrop);
  label(page, "Title", "SETTINGS", 0.62f, eg::Color::white(), {0, 4.25f, -kLift});
  toggleRow(page, "SoundEffectsRow", "SOUND EFFECTS", SettingsToggle::Setting::soundEffects, 2.4f);
  toggleRow(page, "VibrationRow", "VIBRATION", SettingsToggle::Setting::vibration, 1.0f);
  swingRow(page, -0.4f);
  label(page, "Version", std::string("VERSION ") + EG_VERSION, 0.22f, kVersionColor, {0, -3.4f, -kLift});
  backButton(page, static_cast<int>(MainScreenButtonTypes::SETTINGS_BACK), {0, -4.3f, 0});
  return page;
}

}  // namespace content
