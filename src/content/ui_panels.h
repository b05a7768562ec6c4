// Templates of the title and level-complete screens' panels: the title
// panel with its big text, the star panel with its three stars, and the
// gun picture of the title screen.
#pragma once
#include <string>

#include "content/ui_layout.h"
#include "ui/letters.h"
#include "ui/panels.h"

namespace content {

struct TitlePanelParts {
  eg::Node& panel;          // carries the TitlePanel
  eg::TextMesh& titleText;  // two lines fit: "Level" / "Complete!"
};
// The panel with `title` on it; the text wobbles gently (a JigglingLetter).
TitlePanelParts makeTitlePanel(eg::Node& parent, std::string title, eg::Vec3 position = ui::kTitlePanelPosition);

struct StarHolderParts {
  eg::Node& holder;  // carries the StarHolder
  LevelEndStar* stars[3];
};
// The panel with three stars, the middle one larger and higher; each star
// grows into a darker socket of its own shape.
StarHolderParts makeStarHolder(eg::Node& parent, eg::Vec3 position = ui::kStarHolderPosition);

inline constexpr eg::Vec3 kIntroGunGraphicPosition{0, 1.2f, 0};
// A tank in three-quarter view, lit, for the title screen.
IntroScreenGunGraphic& makeIntroScreenGunGraphic(eg::Node& parent, eg::Vec3 position = kIntroGunGraphicPosition);

}  // namespace content
