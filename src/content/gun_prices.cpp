// The gun price look-up.
#include "content/gun_prices.h"

namespace content {

int32_t gunPrice(GunTypes gun) {
  for (const GunPrice& p : kGunPrices)
    if (p.gun == gun) return p.cost;
  return 0;
}

}  // namespace content
