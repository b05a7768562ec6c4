// Enemy bullets: their jittered colours.
#include "actors/enemy_bullet.h"

#include "engine/core/assert.h"
#include "engine/render/mesh_renderer.h"
#include "fx/mesh_colouring.h"

// Both meshes must be set, since each is dereferenced here; the colours are applied once and kept
// for later launches.
void EnemyBullet::onStart() {
  using Tolvane::Util::Utilities;
  EG_ASSERT(sphereMesh && ringMesh);
  Utilities::SetMeshColorJittered(*sphereMesh, sphereColor);
  Utilities::SetMeshColorJittered(*ringMesh, ringColor);
}
