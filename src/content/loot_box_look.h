// The loot box's behaviour as content: its colours at rest and when hit,
// the smoke puff of a hit and the explosion, wired to the parts that the
// loot box template builds (Cube, Band1, Band2, TopDisk, Debris).
#pragma once
#include "engine/core/node.h"

namespace content {

inline constexpr eg::Color kLootBoxWood{0.85f, 0.55f, 0.2f, 1};
inline constexpr eg::Color kLootBoxGold{1, 0.85f, 0.1f, 1};

// Adds the LootBox behaviour and its effects to a loot box template's root.
void addLootBoxBehaviour(eg::Node& root);

}  // namespace content
