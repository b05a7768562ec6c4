// Bomb, side-cannon and missile effects and behaviour wiring.
#include "content/powerup_look.h"

#include "actors/bomb.h"
#include "actors/missile.h"
#include "actors/side_cannons.h"
#include "content/collision_layers.h"
#include "content/level_geometry.h"
#include "content/player_gun.h"
#include "content/template_parts.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/primitives.h"

namespace content {

namespace {

namespace prim = eg::primitives;
using parts::child;
using parts::effect;
using parts::requiredMesh;
using parts::requiredPart;
using parts::shared;
using parts::show;

// Reaches the blocks of a stack it lands in and the next one or two round it.
constexpr float kMissileBlastRadius = 7;

// A big fireball with a ring of fast sparks and a dark smoke tail: the bomb
// is the loudest thing on the track.
eg::ParticleSettings bombBlast() {
  eg::ParticleSettings s = eg::particlePresets::explosion();
  s.bursts = {{0, 70}};
  s.maxParticles = 110;
  s.radius = 0.6f;
  s.speed = {5, 14};
  s.size = {1.0f, 1.9f};
  s.endSize = 3;
  s.lifetime = {0.6f, 1.4f};
  s.palette.push_back({1, 1, 0.75f, 1});
  s.palette.push_back({0.15f, 0.12f, 0.12f, 1});
  return s;
}

// Bright flecks flying off the pickup as it bursts.
eg::ParticleSettings pickupBurst() {
  eg::ParticleSettings s = eg::particlePresets::explosion();
  s.bursts = {{0, 40}};
  s.size = {0.5f, 0.9f};
  s.palette = {{0.3f, 1, 0.3f, 1}, {1, 1, 1, 1}, {0.2f, 0.5f, 1, 1}, {1, 0.8f, 0.2f, 1}};
  s.endColor = {1, 1, 1, 1};
  return s;
}

// Sparks streaming from the cannon set on its way to the gun.
eg::ParticleSettings cannonSparks() {
  eg::ParticleSettings s = eg::particlePresets::sparks();
  s.rate = 70;
  s.radius = 0.4f;
  s.gravity = {0, -6, 0};
  return s;
}

// The missile's exhaust: a stream of fire and grey smoke out of its tail.
eg::ParticleSettings exhaust() {
  eg::ParticleSettings s = eg::particlePresets::smoke();
  s.looping = true;
  s.playOnStart = true;
  s.rate = 60;
  s.shape = eg::ParticleSettings::Shape::cone;
  s.coneAngle = 12;
  s.radius = 0.08f;
  s.speed = {2, 4};
  s.lifetime = {0.25f, 0.55f};
  s.size = {0.25f, 0.4f};
  s.endSize = 2.5f;
  s.palette = {{1, 0.85f, 0.3f, 1}, {1, 0.5f, 0.1f, 1}, {0.7f, 0.7f, 0.7f, 1}};
  s.colorOverLife = true;
  s.endColor = {0.55f, 0.55f, 0.55f, 1};
  return s;
}

}  // namespace

// ---------------------------------------------------------------- bomb
void addBombBehaviour(eg::Node& root) {
  auto& bomb = root.add<Bomb>();
  bomb.baseMesh = requiredMesh(root, "Base");
  bomb.diskMeshes = {requiredMesh(root, "Disk1"), requiredMesh(root, "Disk2"), requiredMesh(root, "Disk3")};
  bomb.body = root.get<eg::RigidBody>();
  bomb.baseMass = bomb.body ? bomb.body->mass() : 1;
  bomb.colliders = requiredPart(root, "Colliders");
  bomb.blastRadius = requiredPart(root, "BlastRadius");
  bomb.explosionEffect = &effect(root, "Explosion", {0, geometry::kBombSize.y / 2, 0}, bombBlast());
}

// ---------------------------------------------------------------- side cannons
SideCannons& makeSideCannonSet(eg::Node& parent, eg::Vec3 at, float scale) {
  eg::Node& set = child(parent, "SideCannons", at);
  set.setLocalScale(scale);
  auto& cannons = set.add<SideCannons>();
  const eg::Vec3 left = player_gun::kSideMuzzleLeft, right = player_gun::kSideMuzzleRight;
  // The set's origin is the gun's; each barrel ends at a side muzzle.
  constexpr float kBarrelLength = 1.1f;
  for (const eg::Vec3 muzzle : {left, right}) {
    eg::Node& barrel = child(set, "Barrel", muzzle - eg::Vec3{0, 0, kBarrelLength / 2}, {90, 0, 0});
    cannons.cannonMeshes.push_back(
        &show(barrel, shared("sideCannonBarrel", [] { return prim::cylinder(0.12f, kBarrelLength, 12); })));
  }
  const float span = right.x - left.x;
  cannons.storageMesh =
      &show(child(set, "Storage", {0, left.y - 0.12f, left.z - kBarrelLength * 0.7f}), shared("sideCannonStorage", [=] {
              return prim::box({span, 0.14f, 0.5f});
            }));
  cannons.tubesMesh = &show(child(set, "Tubes", {0, left.y + 0.12f, left.z - kBarrelLength * 0.8f}, {0, 0, 90}),
                            shared("sideCannonTubes", [=] { return prim::cylinder(0.06f, span, 8); }));
  // Their own copies now: the set colours them when it first shows, in play.
  for (eg::MeshRenderer* m : cannons.cannonMeshes) m->mutableMesh();
  cannons.storageMesh->mutableMesh();
  cannons.tubesMesh->mutableMesh();
  cannons.barrelColor = kCannonMetal;
  cannons.tubesColor = kCannonTubes;
  cannons.sparks = &effect(set, "Sparks", {0, left.y, left.z - 0.5f}, cannonSparks());
  set.setActive(false);
  return cannons;
}

void addSideCannonsPowerupBehaviour(eg::Node& root) {
  auto& pickup = root.add<SideCannonsPowerup>();
  pickup.bodyMesh = requiredMesh(root, "Body");
  pickup.cannonsMesh = requiredMesh(root, "Cannons");
  pickup.tubesMesh = requiredMesh(root, "Tubes");
  pickup.ringMeshes = {requiredMesh(root, "Ring1"), requiredMesh(root, "Ring2"), requiredMesh(root, "Ring3")};
  pickup.boxCollider = root.get<eg::BoxCollider>();
  pickup.bodyColor = {0.2f, 0.45f, 0.95f, 1};
  pickup.cannonsColor = kCannonMetal;
  pickup.tubesColor = kCannonTubes;
  pickup.sideCannons = requiredPart(root, "SideCannons");
  pickup.sideCannonsScript = pickup.sideCannons ? pickup.sideCannons->get<SideCannons>() : nullptr;
  pickup.explosionEffect = &effect(root, "Explosion", {0, geometry::kSideCannonsPickupSize.y / 2, 0}, pickupBurst());
}

// ---------------------------------------------------------------- missile
void addMissileBehaviour(eg::Node& n) {
  auto& body = n.add<eg::RigidBody>();
  // Light, so its thrust carries it well ahead of the gun while gravity
  // bends its path down onto the track within the camera's view.
  body.setMass(0.15f);
  body.setDrag(0.1f);
  body.setAngularDrag(5);
  auto& capsule = parts::collider<eg::CapsuleCollider>(n);
  capsule.setRadius(0.2f);
  capsule.setHeight(2.0f);
  capsule.setTrigger(true);

  eg::Node& blast = child(n, "BlastRadius");
  blast.setLayer(layer::blast);
  auto& sphere = parts::collider<eg::SphereCollider>(blast);
  sphere.setRadius(kMissileBlastRadius);
  sphere.setTrigger(true);
  blast.setActive(false);

  auto& missile = n.add<Missile>();
  missile.body = &body;
  missile.capsuleCollider = &capsule;
  n.getAllInChildren(missile.renderers, true);
  // Out of the tail, pointing back down the missile.
  eg::Node& flame = child(n, "Exhaust", {0, -0.85f, 0}, {90, 0, 0});
  flame.add<eg::ParticleEffect>(exhaust());
  missile.particleEffect = &flame;
  missile.blastRadius = &blast;
}

}  // namespace content
