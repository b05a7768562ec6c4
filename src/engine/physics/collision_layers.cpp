// The process-wide layer table: one row of 32 bits per layer, kept symmetric.
#include "engine/physics/collision_layers.h"

#include <array>
#include <string>

#include "engine/core/log.h"

namespace eg {

namespace {
// Bit b of rows[a] says whether layers a and b touch.
std::array<uint32_t, kLayerCount> rows = [] {
  std::array<uint32_t, kLayerCount> r{};
  r.fill(kAllLayers);
  return r;
}();
// Starts at 1 and only rises, so a remembered 0 never matches it.
uint64_t tableVersion = 1;

bool valid(int layer) { return layer >= 0 && layer < kLayerCount; }
}  // namespace

// Checking a first keeps rows[a] within the array.
bool CollisionLayers::collides(int a, int b) { return valid(a) && valid(b) && (rows[a] & layerBit(b)) != 0; }

void CollisionLayers::setCollides(int a, int b, bool collide) {
  if (!valid(a) || !valid(b)) {
    log::warn("Collision layers " + std::to_string(a) + " and " + std::to_string(b) +
              " are not both in 0..31; table unchanged");
    return;
  }
  // Both rows change together to stay symmetric: clearing 2 and 5 drops bit 5 of row 2 and bit 2
  // of row 5.
  if (collide) {
    rows[a] |= layerBit(b);
    rows[b] |= layerBit(a);
  } else {
    rows[a] &= ~layerBit(b);
    rows[b] &= ~layerBit(a);
  }
  // Rises even if the pair already had this value.
  ++tableVersion;
}

void CollisionLayers::setAll(bool collide) {
  rows.fill(collide ? kAllLayers : 0u);
  ++tableVersion;
}

uint32_t CollisionLayers::mask(int layer) { return valid(layer) ? rows[layer] : 0u; }

uint64_t CollisionLayers::version() { return tableVersion; }

}  // namespace eg
