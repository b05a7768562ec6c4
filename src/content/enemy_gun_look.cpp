// Enemy gun explosion and behaviour wiring.
#include "content/enemy_gun_look.h"

#include "actors/enemy_gun.h"
#include "content/template_parts.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"

namespace content {

namespace {

using parts::requiredMesh;
using parts::requiredPart;

// A fireball shot through with the turret's dark red and smoke, smaller
// than the bomb's: the gun breaks apart, it does not blast the track.
eg::ParticleSettings turretBlast() {
  eg::ParticleSettings s = eg::particlePresets::explosion();
  s.bursts = {{0, 44}};
  s.maxParticles = 70;
  s.radius = 0.4f;
  s.speed = {3, 9};
  s.size = {0.7f, 1.3f};
  s.palette.push_back({0.75f, 0.12f, 0.1f, 1});
  s.palette.push_back({0.15f, 0.12f, 0.12f, 1});
  return s;
}

}  // namespace

void addEnemyGunBehaviour(eg::Node& root) {
  auto& gun = root.add<EnemyGun>();
  gun.cube = requiredPart(root, "Cube");
  gun.cylinder = requiredPart(root, "Cylinder");
  gun.cubeMesh = requiredMesh(root, "Cube");
  gun.cylinderMesh = requiredMesh(root, "Cylinder");
  gun.stripeMeshes = {requiredMesh(root, "Cube/Stripe1"), requiredMesh(root, "Cube/Stripe2"),
                      requiredMesh(root, "Cube/Stripe3")};
  gun.shotSpawn = requiredPart(root, "ShotSpawn");
  gun.boxCollider = root.get<eg::BoxCollider>();
  gun.cubeColor = kEnemyGunBody;
  gun.cylinderColor = kEnemyGunBarrel;
  gun.debrisHolder = requiredPart(root, "Debris");
  if (gun.debrisHolder)
    for (eg::Node* piece : gun.debrisHolder->children())
      (piece->name() == "BarrelDebris" ? gun.barrelDebris : gun.cubeDebris).push_back(piece);
  const eg::Vec3 middle = gun.cube ? gun.cube->localPosition() : eg::Vec3{0, 0.4f, 0};
  eg::Node& blast = parts::child(root, "Explosion", middle);
  gun.explosionEffect = &blast.add<eg::ParticleEffect>(turretBlast());
}

}  // namespace content
