// Target templates: node trees, meshes and colliders of the bomb, the enemy
// gun, the loot box and the side-cannon pickup (the boss has boss_look.cpp).
// Their behaviours (Bomb, EnemyGun, LootBox, SideCannonsPowerup) attach to the roots
// built here and take over the named parts; each builder ends at the spot
// where its behaviour is added. Meshes are coloured as the behaviours will
// colour them at rest, so a target looks right before its behaviour runs.
#include <glm/gtc/matrix_transform.hpp>

#include "content/collision_layers.h"
#include "content/enemy_gun_look.h"
#include "content/level_geometry.h"
#include "content/loot_box_look.h"
#include "content/powerup_look.h"
#include "content/template_parts.h"
#include "content/templates.h"
#include "engine/render/primitives.h"

namespace content {
namespace {

namespace geo = geometry;
namespace prim = eg::primitives;
using namespace parts;

eg::MeshRef painted(eg::MeshRef m, eg::Color c) {
  m->setColor(c);
  return m;
}

eg::Node& targetRoot(eg::World& world, const char* name, int layer) {
  eg::Node& root = world.createNode(name);
  root.setLayer(layer);
  return root;
}

// Debris pieces under an inactive holder: small dynamic boxes on the debris
// layer, flung out when their target breaks apart.
eg::Node& debris(eg::Node& root, const char* holderName, const char* pieceName, int count, eg::MeshRef mesh,
                 eg::Vec3 spread, eg::Vec3 size) {
  eg::Node& holder = child(root, holderName);
  holder.setLayer(layer::loose);
  for (int i = 0; i < count; ++i) {
    const float fx = (i % 3 - 1) * spread.x, fy = ((i / 3) % 2) * spread.y, fz = ((i / 6) % 2 - 0.5f) * spread.z;
    eg::Node& piece = child(holder, pieceName, {fx, fy, fz});
    piece.setLocalScale(size);
    piece.add<eg::RigidBody>().setMass(0.2f);
    box(piece, eg::Vec3{1});
    show(piece, mesh);
  }
  holder.setActive(false);
  return holder;
}

constexpr eg::Color kBlack{0, 0, 0, 1};
constexpr eg::Color kGreen{0, 1, 0, 1};
constexpr eg::Color kWhite{1, 1, 1, 1};
constexpr float kEnemyGunDebrisMass = 1;

}  // namespace

// Parts: Base, Disk1, Disk2, Disk3 (meshes), Colliders (the solid colliders),
// BlastRadius (an inactive trigger sphere on layer 15); the body on the root.
eg::Node& bombTarget(eg::World& world) {
  const eg::Vec3 s = geo::kBombSize;
  eg::Node& root = targetRoot(world, "Bomb", layer::targets);
  // Heavy: it takes four shots, and must not be shoved off the track by the first.
  root.add<eg::RigidBody>().setMass(20);
  show(child(root, "Base", {0, 0.25f, 0}),
       shared("bombBase", [=] { return painted(prim::cylinder(s.x / 2, 0.5f, 16), kBlack); }));
  for (int i = 0; i < 3; ++i) {
    static const char* names[] = {"Disk1", "Disk2", "Disk3"};
    const float r = s.x / 2 - 0.08f - i * 0.1f;
    show(child(root, names[i], {0, 0.55f + i * 0.16f, 0}),
         shared(names[i], [=] { return painted(prim::cylinder(r, 0.12f, 16), kGreen); }));
  }
  eg::Node& solid = child(root, "Colliders");
  auto& hull = collider<eg::CylinderCollider>(solid, {0, s.y / 2, 0});
  hull.setRadius(s.x / 2);
  hull.setHeight(s.y);
  eg::Node& blast = child(root, "BlastRadius", {0, s.y / 2, 0});
  blast.setLayer(layer::blast);
  auto& sphere = collider<eg::SphereCollider>(blast);
  sphere.setRadius(geo::kBombBlastRadius);
  sphere.setTrigger(true);
  blast.setActive(false);
  addBombBehaviour(root);
  return root;
}

// Parts: Cube (the body, with Stripe1-3) and Cylinder (the barrel), which
// recoil; ShotSpawn (the muzzle, firing along its +Z); Debris (inactive,
// CubeDebris and BarrelDebris pieces, all with the body mesh's vertex
// count so the body's colour list fits them); the solid box collider on the root.
eg::Node& enemyGunTarget(eg::World& world) {
  const eg::Vec3 s = geo::kEnemyGunSize;
  eg::Node& root = targetRoot(world, "EnemyGun", layer::targets);
  kinematicBody(root);  // a turret: stands where it is put
  box(root, s, {0, s.y / 2, 0});
  const eg::Vec3 bodySize{s.x, 0.7f, 1.3f};
  eg::Node& cube = child(root, "Cube", {0, bodySize.y / 2, -0.2f});
  show(cube, shared("enemyBody", [=] { return painted(prim::box(bodySize), kEnemyGunBody); }));
  for (int i = 0; i < 3; ++i) {
    static const char* names[] = {"Stripe1", "Stripe2", "Stripe3"};
    show(child(cube, names[i], {0, 0, -0.4f + i * 0.4f}), shared("enemyStripe", [=] {
           return painted(prim::box({bodySize.x + 0.02f, bodySize.y + 0.02f, 0.12f}), kBlack);
         }));
  }
  // The barrel's breech sits in the body; it reaches out to the muzzle.
  constexpr float kBarrelLength = 1.2f;
  eg::Node& barrel = child(root, "Cylinder", {0, 0.55f, 0.5f}, {90, 0, 0});
  show(barrel,
       shared("enemyBarrel", [] { return painted(prim::cylinder(0.17f, kBarrelLength, 12), kEnemyGunBarrel); }));
  child(root, "ShotSpawn", {0, 0.55f, s.z / 2 + 0.3f});
  // Heavier than a loot box's chips, so the throw carries them a few units, not off the screen.
  eg::Node& pieces =
      debris(root, "Debris", "CubeDebris", 6, shared("enemyBody", {}), {0.4f, 0.35f, 0.5f}, eg::Vec3{0.3f});
  pieces.setLocalPosition({0, 0.2f, -0.2f});  // the body's chips inside the body
  for (int i = 0; i < 3; ++i) {
    eg::Node& piece = child(pieces, "BarrelDebris", {0, 0.35f, 0.5f + i * 0.3f});
    piece.setLocalScale({0.2f, 0.2f, 0.25f});
    piece.add<eg::RigidBody>();
    box(piece, eg::Vec3{1});
    show(piece, shared("enemyBody", {}));
  }
  for (eg::Node* piece : pieces.children()) piece->get<eg::RigidBody>()->setMass(kEnemyGunDebrisMass);
  addEnemyGunBehaviour(root);
  return root;
}

// Parts: Cube, Band1, Band2, TopDisk (meshes); Debris (inactive, CubeDebris
// pieces with the body mesh's vertex count); the body and box on the root.
eg::Node& lootBoxTarget(eg::World& world) {
  const eg::Vec3 s = geo::kLootBoxSize;
  eg::Node& root = targetRoot(world, "LootBox", layer::targets);
  root.add<eg::RigidBody>().setMass(1.0f);
  box(root, s, {0, s.y / 2, 0});
  const eg::Color wood{0.85f, 0.55f, 0.2f, 1}, gold{1, 0.85f, 0.1f, 1};
  show(child(root, "Cube", {0, s.y / 2, 0}), shared("lootCube", [=] { return painted(prim::box(s), wood); }));
  show(child(root, "Band1", {0, s.y / 2, -s.z / 4}), shared("lootBand", [=] {
         return painted(prim::box({s.x + 0.04f, s.y + 0.04f, 0.14f}), gold);
       }));
  show(child(root, "Band2", {0, s.y / 2, s.z / 4}), shared("lootBand", {}));
  show(child(root, "TopDisk", {0, s.y + 0.04f, 0}),
       shared("lootTop", [=] { return painted(prim::cylinder(s.x / 3, 0.08f, 16), gold); }));
  debris(root, "Debris", "CubeDebris", 8, shared("lootCube", {}), {0.4f, 0.5f, 0.5f}, eg::Vec3{0.35f});
  addLootBoxBehaviour(root);
  return root;
}

// Parts: Body, Cannons, Tubes (meshes); Ring1-3 (the hit counters, white);
// SideCannons (the inactive cannon set inside); the solid box on the root.
eg::Node& sideCannonsPowerupTarget(eg::World& world) {
  const eg::Vec3 s = geo::kSideCannonsPickupSize;
  eg::Node& root = targetRoot(world, "SideCannonsPowerup", layer::targets);
  kinematicBody(root);  // it spins in place
  box(root, s, {0, s.y / 2, 0});
  const eg::Color body{0.2f, 0.45f, 0.95f, 1}, metal{0.75f, 0.75f, 0.8f, 1}, tube{0.95f, 0.6f, 0.1f, 1};
  show(child(root, "Body", {0, s.y / 2, 0}),
       shared("pickupBody", [=] { return painted(prim::sphere(0.45f, 12, 8), body); }));
  show(child(root, "Cannons", {0, s.y / 2, 0}),
       shared("pickupCannons", [=] { return painted(prim::rod(s.x, 0.12f, 8), metal); }));
  show(child(root, "Tubes", {0, s.y / 2 + 0.2f, 0}),
       shared("pickupTubes", [=] { return painted(prim::rod(s.x * 0.7f, 0.07f, 6), tube); }));
  for (int i = 0; i < 3; ++i) {
    static const char* names[] = {"Ring1", "Ring2", "Ring3"};
    show(child(root, names[i], {0, s.y / 2 + (i - 1) * 0.35f, 0}),
         shared("pickupRing", [=] { return painted(prim::torus(s.x / 2 - 0.08f, 0.06f, 20, 6), kWhite); }));
  }
  // The gun's own cannon set, at half size inside.
  makeSideCannonSet(root, {0, s.y / 2 - 0.3f, 0}, 0.5f);
  addSideCannonsPowerupBehaviour(root);
  return root;
}

}  // namespace content
