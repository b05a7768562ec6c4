// The menu icons, flat and one mesh each so one colour paints them: they fit
// a square about 0.8 across, centred on the origin, in the menu plane.
#pragma once
#include "engine/render/mesh.h"

namespace content::ui::icons {

// A tank seen from the side, gun to the right: the gun wall button.
eg::MeshRef tank();
// A round arrow turning anticlockwise: replay.
eg::MeshRef replay();
// A shopping bag: the shop.
eg::MeshRef shop();
// A cog wheel: settings.
eg::MeshRef gear();
// An arrow pointing left: back.
eg::MeshRef back();
// A triangle pointing right: play.
eg::MeshRef play();
// An arrow pointing right: next level.
eg::MeshRef next();

}  // namespace content::ui::icons
