// The player's vehicle and bullet templates.
#include "content/player_gun.h"

#include "actors/bullet.h"
#include "actors/gun.h"
#include "content/collision_layers.h"
#include "content/template_parts.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_effect.h"
#include "engine/render/primitives.h"
#include "engine/render/trail.h"

namespace content::player_gun {
namespace {

namespace prim = eg::primitives;
using namespace parts;

// ---- effects

void addEffects(eg::Node& root, Gun& gun) {
  eg::ParticleSettings smoke = eg::particlePresets::smoke();
  smoke.size = {0.25f, 0.4f};
  smoke.lifetime = {0.3f, 0.5f};
  gun.shotSmokeEffect = &effect(root, "ShotSmoke", kMuzzle, smoke);

  eg::ParticleSettings blast = eg::particlePresets::explosion();
  gun.explosionEffect = &effect(root, "Explosion", {0, 0.6f, 0}, blast);

  eg::ParticleSettings confetti = eg::particlePresets::confetti();
  gun.confetti = &effect(root, "Confetti", {0, 6, 4}, confetti);

  // Rushing streaks round the vehicle while it swings through a turn.
  eg::ParticleSettings lines = eg::particlePresets::speedLines();
  gun.speedTrail = &effect(root, "SpeedTrail", {0, 1, 6}, lines, {0, 180, 0});
}

// ---- debris: the body in six chunks, the barrel in three
eg::Node& debrisPiece(eg::Node& holder, const char* name, eg::Vec3 at, eg::MeshRef mesh, eg::Vec3 size,
                      eg::Vec3 euler = eg::Vec3{0}) {
  eg::Node& piece = child(holder, name, at, euler);
  piece.setLayer(layer::loose);
  show(piece, std::move(mesh));
  box(piece, size);
  auto& body = piece.add<eg::RigidBody>();
  body.setMass(1);
  body.setAngularDrag(0.5f);
  return piece;
}

void addDebris(eg::Node& root, Gun& gun) {
  eg::Node& holder = child(root, "Debris");
  holder.setLayer(layer::loose);
  gun.debrisHolder = &holder;
  const eg::Vec3 chunk{0.62f, 0.5f, 0.6f};
  const eg::MeshRef chunkMesh = shared("GunDebrisChunk", [=] { return prim::box(chunk); });
  for (float x : {-0.36f, 0.36f})
    for (float z : {-0.65f, 0.0f, 0.65f})
      gun.cubeDebris.push_back(&debrisPiece(holder, "BodyDebris", {x, 0.35f, z}, chunkMesh, chunk));
  const eg::Vec3 tube{0.26f, 0.26f, 0.45f};
  const eg::MeshRef tubeMesh = shared("GunDebrisTube", [=] { return prim::cylinder(0.13f, 0.45f, 8); });
  for (float z : {0.35f, 0.85f, 1.35f})
    gun.barrelDebris.push_back(
        &debrisPiece(holder, "BarrelDebris", {0, kBarrelHeight, z}, tubeMesh, {tube.x, tube.z, tube.y}, {90, 0, 0}));
  holder.setActive(false);
}

}  // namespace

eg::Node& vehicle(eg::World& world) {
  eg::Node& root = world.createNode("PlayerGun");
  root.setLayer(layer::gun);
  auto& gun = root.add<Gun>();

  gun.cubeHolder = &child(root, "CubeHolder", kCubeHolderPosition);
  gun.cylinderHolder = &child(root, "CylinderHolder", kCylinderHolderPosition);
  child(root, "BulletSpawnPoint", kMuzzle);
  child(root, "SideCannonBulletSpawnPoint1", kSideMuzzleLeft);
  child(root, "SideCannonBulletSpawnPoint2", kSideMuzzleRight);

  // The gun is moved by code; a kinematic body lets its trigger meet the
  // static turn triggers and the finish volume.
  kinematicBody(root);
  box(root, kTriggerSize, kTriggerCenter).setTrigger(true);
  eg::Node& wake = child(root, "BossWakeSensor");
  wake.setLayer(layer::bossWake);
  box(wake, kBossWakeSize, kBossWakeCenter).setTrigger(true);

  addEffects(root, gun);
  addDebris(root, gun);
  return root;
}

eg::Node& bullet(eg::World& world) {
  eg::Node& root = world.createNode("PlayerBullet");
  root.setLayer(layer::bullets);
  auto& b = root.add<Bullet>();

  constexpr float kRadius = 0.2f;
  // Each shot gets its own meshes, built with the pool: its first launch
  // mottles them in place instead of copying shared ones in play.
  b.sphereMesh = &show(root, prim::sphere(kRadius, 10, 6));
  eg::Node& ring = child(root, "Ring", eg::Vec3{0}, {90, 0, 0});
  b.ringMesh = &show(ring, prim::torus(0.3f, 0.05f, 14, 5));

  auto& sphere = root.add<eg::SphereCollider>();
  sphere.setRadius(kRadius);
  auto& body = root.add<eg::RigidBody>();
  body.setMass(0.3f);
  body.setUseGravity(false);          // shots fly straight for their short life
  body.setContinuousCollision(true);  // further than its size each step: swept, so it never skips a thin block
  b.body = &body;

  auto& trail = root.add<eg::Trail>();
  trail.time = 0.12f;
  trail.startWidth = 0.32f;
  trail.endWidth = 0.02f;
  trail.startColor = {1, 0.9f, 0.45f, 0.9f};
  trail.endColor = {1, 0.55f, 0.1f, 0};
  return root;
}

}  // namespace content::player_gun
