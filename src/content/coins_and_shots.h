// Scene content of the play scene's coins, enemy shots, damage effects and
// air-strike missiles: the pooled objects' templates and the effects the
// controller plays.
#pragma once
#include "engine/core/world.h"

class ShooterPlaySceneController;

namespace content::coins_and_shots {

// A gold coin: a thin disc on the loose layer with a dynamic body, face up at rest.
eg::Node& coin(eg::World& world);
// An enemy shot: a glowing red ball with an orange ring on the deadly layer,
// flying straight (no gravity), with its EnemyBullet.
eg::Node& enemyBullet(eg::World& world);
// An air-strike missile, nose along its up axis (it thrusts that way), inactive until launched.
eg::Node& missile(eg::World& world);

// Sets the controller's coin and enemy bullet templates, its two damage
// effects and its three missiles.
void addTo(eg::World& world, ShooterPlaySceneController& c);

}  // namespace content::coins_and_shots
