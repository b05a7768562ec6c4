// Enemy bullets: their jittered colours.
#include "actors/enemy_bullet.h"

#include "engine/render/mesh_renderer.h"
#include "fx/mesh_colouring.h"

void EnemyBullet::onStart() {
  using Tolvane::Util::Utilities;
  if (sphereMesh) Utilities::SetMeshColorJittered(*sphereMesh, sphereColor);
  if (ringMesh) Utilities::SetMeshColorJittered(*ringMesh, ringColor);
}
