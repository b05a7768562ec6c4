// The game's collision table.
#include "content/collision_layers.h"

#include <array>
#include <utility>

namespace content {

namespace {
using namespace layer;

// The pairs that touch. Bullets pass the gun and each other; enemy shots
// start inside their shooter, and coins inside a loot box or the boss, so
// neither touches targets or the boss; a blast pushes blocks only; the gun's
// trigger hears only what its rules handle; only blocks are caught; a
// missile goes off on the track and on anything standing on it.
constexpr std::array<std::pair<int, int>, 26> kTouching{{
    {blocks, blocks},   {blocks, track},    {blocks, gun},      {blocks, boss},    {blocks, targets},
    {blocks, bullets},  {blocks, blast},    {blocks, deadly},   {blocks, loose},   {blocks, catchVolume},
    {track, boss},      {track, targets},   {track, bullets},   {track, deadly},   {track, loose},
    {gun, finish},      {gun, deadly},      {gun, turns},       {bossWake, boss},  {boss, bullets},
    {targets, targets}, {targets, bullets}, {missiles, blocks}, {missiles, track}, {missiles, targets},
    {missiles, boss},
}};

constexpr std::array<int, 15> kGameLayers{blocks, track,  gun,   bossWake, boss,        finish, targets, bullets,
                                          blast,  deadly, loose, turns,    catchVolume, menus,  missiles};
}  // namespace

void applyCollisionLayers() {
  eg::CollisionLayers::setAll(true);
  for (const int a : kGameLayers)
    for (const int b : kGameLayers) eg::CollisionLayers::setCollides(a, b, false);
  for (const auto& [a, b] : kTouching) eg::CollisionLayers::setCollides(a, b, true);
}

}  // namespace content
