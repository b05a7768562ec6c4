// The six gun models the player can drive, as templates of GenericGun.
//
// Each model has a Cube part (the body: hull, running gear, turret, trim)
// and a Cylinder part (the barrel with its trim), built to sit on the
// player's vehicle as content/player_gun.h describes: the body around the
// vehicle's origin on the floor, front towards +Z; the barrel from its
// breech along +Z, about kBarrelLength long. GunParts lists every coloured
// piece; element 0 is the body and element 1 the barrel, whose colours the
// debris takes.
//
// The models, each with its own silhouette and colours:
//   GUN1 Trooper   olive tank, round turret, sand trim
//   GUN2 Hornet    yellow wedge with black hazard stripes, long black gun
//   GUN3 Glacier   white egg on ice-blue pods, cyan coil gun
//   GUN4 Inferno   red wedge with fins, gold flared cannon
//   GUN5 Phantom   purple hover hexagon on glowing pads, silver rail gun
//   GUN6 Titan     gold heavy tank with skirts, thick gunmetal cannon
#pragma once
#include <vector>

#include "engine/core/world.h"

class GenericGun;

namespace content::gun_models {

eg::Node& trooper(eg::World& world);
eg::Node& hornet(eg::World& world);
eg::Node& glacier(eg::World& world);
eg::Node& inferno(eg::World& world);
eg::Node& phantom(eg::World& world);
eg::Node& titan(eg::World& world);

// All six, indexed by GunTypes value - 1 (what Gun::gunModels takes).
std::vector<eg::Template> all();

// A model shown off the vehicle (gun wall, rank screen): its body and barrel
// put together round the model's root as the vehicle's holders would.
void assembleAsOnTheVehicle(eg::Node& model, const GenericGun& gun);

}  // namespace content::gun_models
