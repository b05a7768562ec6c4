// What each gun costs on the gun wall, in coins. A level in which the
// player shoots its loot boxes pays roughly 25 to 40 coins, so GUN2 is a
// handful of levels away and GUN6 many tens of levels.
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
    {GunTypes::GUN2, 120},
    {GunTypes::GUN3, 350},
    {GunTypes::GUN4, 700},
    {GunTypes::GUN5, 1200},
    {GunTypes::GUN6, 2000},
}};

// The price of `gun` (0 for values outside the table).
int32_t gunPrice(GunTypes gun);

}  // namespace content
