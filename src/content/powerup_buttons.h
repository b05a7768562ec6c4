// Scene content of the play scene's two power-up buttons and the side-cannon
// set the triple-shot button brings in. The buttons are round 3D pucks on
// the menu layer, in the lower corners of the view, each with a model of
// what it calls on its face and a caption below.
#pragma once
#include "content/ui_layout.h"

class ShooterPlaySceneController;

namespace content {

inline constexpr eg::Vec3 kMissileButtonPosition{-2.0f, -3.7f, 0};
inline constexpr eg::Vec3 kTripleShotButtonPosition{2.0f, -3.7f, 0};

eg::Node& makeMissileButton(eg::Node& parent, eg::Vec3 position = kMissileButtonPosition);
eg::Node& makeTripleShotButton(eg::Node& parent, eg::Vec3 position = kTripleShotButtonPosition);

// Both buttons under the menu root, and the triple shot's cannon set on the
// controller's gun (which must be wired already).
void addPowerupButtons(eg::Node& menuRoot, ShooterPlaySceneController& c);

}  // namespace content
