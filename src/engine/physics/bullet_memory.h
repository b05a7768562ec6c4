// Internal to the physics layer: where Bullet's memory comes from.
#pragma once

namespace eg::detail {

// Sends every allocation Bullet makes through the engine's free lists.
// Called once, before main(), by the physics layer itself.
void installBulletMemory();

}  // namespace eg::detail
