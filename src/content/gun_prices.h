// What each gun costs on the gun wall, in coins. The loot boxes of the first
// levels pay up to about 30 coins a level (196 in levels 1 to 5, 212 by
// level 6), so a player who shoots most of them buys GUN2 within five or
// six levels; GUN6 is some fifty levels of coins away.
#pragma once
#include <array>
#include <cstdint>

#include "state/app_state.h"

namespace content {

struct GunPrice {
  GunTypes gun;
  int32_t cost;
};

// GUN1 is owned from the start; its price is never shown.
inline constexpr std::array<GunPrice, 6> kGunPrices{{
    {GunTypes::GUN1, 0},
    {GunTypes::GUN2, 100},
    {GunTypes::GUN3, 300},
    {GunTypes::GUN4, 600},
    {GunTypes::GUN5, 1000},
    {GunTypes::GUN6, 1600},
}};

// The price of `gun` (0 for values outside the table).
int32_t gunPrice(GunTypes gun);

}  // namespace content
