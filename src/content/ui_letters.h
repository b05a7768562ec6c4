// Templates of lettering that moves: the banners that shake into view
// (side cannons, boss fight) and the intro's words that shake and fall away.
// Each letter is its own node with a one-character text, so it can spin on
// its own; the letters are spaced by the font's advances, as the word would
// be set.
#pragma once
#include <string>
#include <vector>

#include "content/ui_layout.h"
#include "ui/letters.h"

namespace content {

inline constexpr eg::Color kSideCannonBannerColor{0.98f, 0.55f, 0.1f, 1};
inline constexpr eg::Color kBossFightBannerColor{0.8f, 0.1f, 0.12f, 1};

struct LetterBanner {
  eg::Node& holder;  // hidden until the banner shows
  std::vector<ShakyLetter*> letters;
  ShakyLetter& bgPanel;
};
// `text` on a rounded panel of `panelColor`, letters in white. The holder
// starts hidden; shaking bodies on the menu layer touch nothing.
LetterBanner makeLetterBanner(eg::Node& parent, const char* name, const std::string& text, eg::Color panelColor,
                              eg::Vec3 position = ui::kBannerPosition, float letterSize = 0.62f);

// A word whose letters shake, are flung up and fall out of view at set-up.
std::vector<IntroLetter*> makeIntroWord(eg::Node& parent, const char* name, const std::string& text, eg::Vec3 position,
                                        float letterSize = 0.8f, eg::Color color = eg::Color::white());

}  // namespace content
