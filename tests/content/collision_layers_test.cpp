// The game's collision table: the pairs the game's rules rely on.
#include <gtest/gtest.h>

#include "content/collision_layers.h"
#include "engine/physics/collision_layers.h"

using eg::CollisionLayers;
namespace layer = content::layer;

// Applies the table and then asks about chosen pairs, both those that must touch and those that
// must not. A rule that relies on a new pair needs its own row here.
TEST(CollisionLayersContent, PairsTheRulesRelyOn) {
  content::applyCollisionLayers();
  struct Pair {
    int a, b;
    bool touch;
  };
  const Pair pairs[] = {
      {layer::gun, layer::blocks, true},         {layer::gun, layer::deadly, true},
      {layer::gun, layer::finish, true},         {layer::gun, layer::turns, true},
      {layer::gun, layer::track, false},         {layer::gun, layer::bullets, false},
      {layer::bossWake, layer::boss, true},      {layer::bossWake, layer::blocks, false},
      {layer::blast, layer::blocks, true},       {layer::blast, layer::targets, false},
      {layer::blast, layer::boss, false},        {layer::bullets, layer::blocks, true},
      {layer::bullets, layer::targets, true},    {layer::bullets, layer::boss, true},
      {layer::bullets, layer::bullets, false},   {layer::catchVolume, layer::blocks, true},
      {layer::catchVolume, layer::loose, false}, {layer::deadly, layer::targets, false},
      {layer::loose, layer::targets, false},     {layer::blocks, layer::track, true},
      {layer::missiles, layer::track, true},     {layer::missiles, layer::targets, true},
      {layer::missiles, layer::boss, true},      {layer::missiles, layer::gun, false},
      {layer::missiles, layer::loose, false},
  };
  for (const Pair& p : pairs) {
    // Each pair is asked both ways round, so a table filled in for one order only fails on the
    // second check.
    EXPECT_EQ(CollisionLayers::collides(p.a, p.b), p.touch) << p.a << " and " << p.b;
    EXPECT_EQ(CollisionLayers::collides(p.b, p.a), p.touch) << "symmetric";
  }
  // 0x3FFF01 is bit 0 and bits 8 to 21. Clearing them leaves 0xFFC000FE, that is bits 1 to 7 and
  // 22 to 31. A layer added on one of those bits changes the expected mask.
  EXPECT_EQ(CollisionLayers::mask(layer::menus), 0xFFFFFFFFu & ~0x3FFF01u)
      << "buttons touch none of the game's layers, only the unused ones";
  // The table is shared by the whole process, so every pair is switched back on for the tests that
  // follow.
  CollisionLayers::setAll(true);
}
