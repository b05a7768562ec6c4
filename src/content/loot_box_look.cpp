// Loot box colours, effects and behaviour wiring.
#include "content/loot_box_look.h"

#include "actors/loot_box.h"
#include "content/template_parts.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"

namespace content {

namespace {

using parts::effect;

// A short grey-gold puff that rises off the lid at each hit.
eg::ParticleSettings hitSmoke() {
  eg::ParticleSettings s = eg::particlePresets::smoke();
  s.looping = false;
  s.rate = 0;
  s.duration = 0.6f;
  s.bursts = {{0, 10}};
  s.shape = eg::ParticleSettings::Shape::hemisphere;
  s.radius = 0.4f;
  s.speed = {1, 2.5f};
  s.lifetime = {0.4f, 0.7f};
  s.size = {0.3f, 0.5f};
  s.colorA = {0.9f, 0.85f, 0.7f, 0.8f};
  s.colorB = {1, 0.9f, 0.5f, 0.8f};
  return s;
}

// The crate bursting: the fireball with gold sparks mixed in.
eg::ParticleSettings burst() {
  eg::ParticleSettings s = eg::particlePresets::explosion();
  s.palette.push_back({1, 0.85f, 0.1f, 1});
  s.palette.push_back({1, 0.95f, 0.5f, 1});
  return s;
}

}  // namespace

void addLootBoxBehaviour(eg::Node& root) {
  auto& box = root.add<LootBox>();
  box.cubeMesh = parts::requiredMesh(root, "Cube");
  box.band1Mesh = parts::requiredMesh(root, "Band1");
  box.band2Mesh = parts::requiredMesh(root, "Band2");
  box.topDiskMesh = parts::requiredMesh(root, "TopDisk");
  box.body = root.get<eg::RigidBody>();
  // A solid crate: a bullet knocks it back a little, and the drag stops that
  // drift within a few frames instead of letting it slide away from its anchor.
  if (box.body) {
    box.body->setMass(2.5f);
    box.body->setDrag(3);
  }
  box.boxCollider = root.get<eg::Collider>();
  box.debrisHolder = root.find("Debris");
  if (box.debrisHolder)
    for (eg::Node* piece : box.debrisHolder->children()) box.cubeDebris.push_back(piece);

  const float top = box.topDiskMesh ? box.topDiskMesh->node().localPosition().y : 1.2f;
  box.smokeEffect = &effect(root, "HitSmoke", {0, top, 0}, hitSmoke());
  box.explosion = &effect(root, "Explosion", {0, top / 2, 0}, burst());

  box.cubeColor = kLootBoxWood;
  box.bandColor = kLootBoxGold;
  box.topDiskColor = kLootBoxGold;
  // A hit flashes the crate pale and the gold white.
  box.cubeHitColor = {1, 0.93f, 0.78f, 1};
  box.bandHitColor = eg::Color::white();
  box.topDiskHitColor = eg::Color::white();
}

}  // namespace content
