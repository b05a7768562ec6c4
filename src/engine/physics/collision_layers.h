// Collision layers: every collider lies on its node's layer (0..31), and one
// symmetric table says which layers touch. The table is process-wide: content
// sets it once at start-up (src/content/collision_layers.h); until then every
// layer collides with every other.
#pragma once
#include <cstdint>

namespace eg {

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// The bit of one layer; 0 for numbers outside 0..31.
constexpr uint32_t layerBit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }

class CollisionLayers {
public:
  // Whether colliders on layers a and b touch. Layers outside 0..31 touch nothing.
  static bool collides(int a, int b);
  // Sets one pair (both orders). Layers outside 0..31 are logged and ignored.
  static void setCollides(int a, int b, bool collide);
  // Sets every pair at once; setAll(true) is the default table.
  static void setAll(bool collide);
  // The layers that `layer` collides with, one bit each.
  static uint32_t mask(int layer);
  // Rises with every change, so the physics world knows to filter again.
  static uint64_t version();
};

}  // namespace eg
