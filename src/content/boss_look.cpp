// The boss template: a four-legged armoured walker five times the gun's
// height and width, with a hulking cannon slung low at each side, a
// glowing core in its chest between them and a red visor above. Its front
// is local +Z (it stands turned to 180, facing the gun coming up the track).
//
// Everything a shot must meet or fire from sits at the height shots fly
// (the gun's muzzle and the enemy bullets both run level, about 0.9 above
// the floor): the side cannons, the core and the chest plate behind it.
//
// Parts for Boss: Body (hull, recoloured bodyColor), Core, Feet; LeftGun and
// RightGun (each Body, Hole, Shaft, Light1-3, for BossGun); ShotSpawnLeft,
// ShotSpawnRight, ShotSpawnCenter (muzzles along +Z); ShotSpawn1Effect-3;
// CoreCollider1 (the core), CoreCollider2 (the chest); Hull (a trigger on
// layer 16: the gun dies on touching the boss); CoreDebris and BodyDebris (inactive).
#include <glm/gtc/matrix_transform.hpp>

#include "actors/boss.h"
#include "actors/boss_gun.h"
#include "content/collision_layers.h"
#include "content/template_parts.h"
#include "content/templates.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/primitives.h"

namespace content {
namespace {

namespace prim = eg::primitives;
using namespace parts;

// ---- colours at rest (the behaviours recolour body, core, feet and guns)
constexpr eg::Color kArmour{0.35f, 0.38f, 0.45f, 1};
constexpr eg::Color kFrame{0.14f, 0.14f, 0.17f, 1};
constexpr eg::Color kHazard{1, 0.72f, 0.08f, 1};
constexpr eg::Color kVisor{1, 0.12f, 0.08f, 1};
constexpr eg::Color kCoreGlow{0.35f, 0.9f, 1, 1};

// ---- where things are: model space, origin on the floor under its middle.
// The model is built at a walker's proportions and shown kScale times as
// large; whatever shots meet or leave sits at their height in the world.
constexpr float kScale = 1.4f;
constexpr float kShotHeight = 0.95f / kScale;  // the height both sides' shots fly at
constexpr float kGunX = 2.75f;                 // side cannons' centre, either side
constexpr float kGunZ = 0.1f;
constexpr eg::Vec3 kGunHousing{1.15f, 1.1f, 2.1f};
constexpr float kBarrelLength = 1.2f;
constexpr float kMuzzleZ = kGunZ + kGunHousing.z / 2 + kBarrelLength + 0.05f;
constexpr eg::Vec3 kCore{0, kShotHeight + 0.08f, 1.75f};
constexpr float kCoreRadius = 0.62f;
constexpr eg::Vec3 kFootPad{0.8f, 0.3f, 0.9f};
constexpr eg::Vec3 footAt(float side, float end) { return {side * 2.0f, 0.15f, end * 1.6f}; }

eg::Mat4 pose(eg::Vec3 at, eg::Vec3 euler = eg::Vec3{0}, eg::Vec3 scale = eg::Vec3{1}) {
  return glm::translate(eg::Mat4{1}, at) * glm::mat4_cast(eg::fromEuler(euler)) * glm::scale(eg::Mat4{1}, scale);
}

// A unit box stretched into a beam from a to b, `thickness` across.
eg::Mat4 beam(eg::Vec3 a, eg::Vec3 b, float thickness) {
  const eg::Vec3 along = b - a;
  const eg::Vec3 y = glm::normalize(along);
  const eg::Vec3 x = glm::normalize(glm::cross(y, eg::kForward));
  const eg::Vec3 z = glm::cross(x, y);
  return eg::Mat4{eg::Vec4(x * thickness, 0), eg::Vec4(y * glm::length(along), 0), eg::Vec4(z * thickness, 0),
                  eg::Vec4((a + b) / 2.0f, 1)};
}

eg::MeshRef painted(eg::MeshRef m, eg::Color c) {
  m->setColor(c);
  return m;
}

// The armoured hull: main box, a turret on top, a brow over the visor and
// two sloping shoulder plates; one mesh, so one colour paints it.
eg::MeshRef hullMesh() {
  eg::MeshRef m = eg::Mesh::make();
  const eg::MeshRef unit = prim::cube(1);
  m->append(*unit, pose({0, 2.3f, 0}, {}, {3.4f, 1.4f, 2.6f}));
  m->append(*unit, pose({0, 3.35f, -0.2f}, {}, {2.0f, 0.75f, 1.7f}));
  m->append(*unit, pose({0, 3.05f, 1.2f}, {-18, 0, 0}, {2.6f, 0.35f, 0.55f}));
  for (float side : {-1.0f, 1.0f})
    m->append(*unit, pose({side * 1.9f, 3.05f, -0.05f}, {0, 0, -side * 16}, {1.1f, 0.45f, 2.2f}));
  return painted(m, kArmour);
}

// Dark metal: belly, arms down to the cannons, four legs with knees and
// pads, and exhausts at the back.
eg::MeshRef frameMesh() {
  eg::MeshRef m = eg::Mesh::make();
  const eg::MeshRef unit = prim::cube(1);
  const eg::MeshRef knee = prim::sphere(0.3f, 10, 6);
  const eg::MeshRef pipe = prim::cylinder(0.2f, 0.9f, 10);
  m->append(*unit, pose({0, 1.45f, 0}, {}, {2.6f, 0.5f, 2.1f}));
  for (float side : {-1.0f, 1.0f}) {
    m->append(*unit, beam({side * 1.6f, 2.5f, kGunZ}, {side * kGunX, kShotHeight + 0.3f, kGunZ}, 0.5f));
    for (float end : {-1.0f, 1.0f}) {
      const eg::Vec3 hip{side * 1.35f, 1.6f, end * 0.85f};
      const eg::Vec3 kneeAt{side * 1.95f, 1.3f, end * 1.45f};
      const eg::Vec3 foot{side * 2.0f, 0.3f, end * 1.6f};
      m->append(*unit, beam(hip, kneeAt, 0.42f));
      m->append(*unit, beam(kneeAt, foot, 0.36f));
      m->append(*knee, pose(kneeAt));
      m->append(*unit, pose(footAt(side, end), {}, kFootPad));
    }
    m->append(*pipe, pose({side * 0.6f, 3.3f, -1.25f}, {-30, 0, 0}));
  }
  return painted(m, kFrame);
}

// The feet's pale parts: a claw plate on the outer edge of each dark pad.
eg::MeshRef feetMesh() {
  eg::MeshRef m = eg::Mesh::make();
  const eg::MeshRef claw = prim::box({0.08f, 0.22f, kFootPad.z * 0.8f});
  for (float side : {-1.0f, 1.0f})
    for (float end : {-1.0f, 1.0f})
      m->append(*claw, pose(footAt(side, end) + eg::Vec3{side * (kFootPad.x / 2 + 0.04f), 0, 0}));
  return m;
}

// Hazard chevrons on the shoulders and a stripe across the brow.
eg::MeshRef trimMesh() {
  eg::MeshRef m = eg::Mesh::make();
  const eg::MeshRef unit = prim::cube(1);
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 3; ++i)
      m->append(*unit,
                pose({side * (1.55f + 0.3f * i), 3.32f - 0.09f * i, 1.0f}, {0, 0, -side * 16}, {0.14f, 0.05f, 0.5f}));
  m->append(*unit, pose({0, 3.24f, 1.43f}, {-18, 0, 0}, {2.4f, 0.05f, 0.1f}));
  return painted(m, kHazard);
}

// Two slit eyes and a visor bar, glowing (unlit) over the core.
eg::MeshRef visorMesh() {
  eg::MeshRef m = eg::Mesh::make();
  const eg::MeshRef unit = prim::cube(1);
  m->append(*unit, pose({0, 3.45f, 0.66f}, {}, {1.5f, 0.12f, 0.06f}));
  for (float side : {-1.0f, 1.0f})
    m->append(*unit, pose({side * 0.45f, 3.62f, 0.66f}, {0, 0, side * 12}, {0.4f, 0.14f, 0.06f}));
  return painted(m, kVisor);
}

// ---- effects
// A short bright cone of soft fire out of a barrel.
eg::ParticleSettings muzzleFlash(eg::Color hot, eg::Color warm) {
  eg::ParticleSettings s;
  s.duration = 0.15f;
  s.bursts = {{0, 12}};
  s.maxParticles = 40;
  s.shape = eg::ParticleSettings::Shape::cone;
  s.coneAngle = 20;
  s.radius = 0.15f;
  s.speed = {3, 9};
  s.lifetime = {0.1f, 0.22f};
  s.size = {0.8f, 1.4f};
  s.endSize = 0.3f;
  s.colorA = hot;
  s.colorB = warm;
  s.colorOverLife = true;
  s.endColor = warm;
  return s;
}

// Rolling fire as wide as the walker, with its smoke.
eg::ParticleSettings fireball() {
  eg::ParticleSettings s = eg::particlePresets::explosion();
  s.bursts = {{0, 60}};
  s.maxParticles = 200;
  s.radius = 0.9f;
  s.speed = {4, 11};
  s.size = {1.6f, 3.0f};
  s.endSize = 2.2f;
  s.lifetime = {0.45f, 1.0f};
  s.palette = {
      {1, 0.97f, 0.6f, 1}, {1, 0.8f, 0.25f, 1}, {1, 0.5f, 0.1f, 1}, {0.95f, 0.25f, 0.05f, 1}, {0.25f, 0.22f, 0.22f, 1}};
  s.endColor = {0.18f, 0.16f, 0.16f, 1};
  return s;
}

// ---- parts
eg::MeshRenderer& glowing(eg::Node& n, eg::MeshRef mesh) {
  return n.add<eg::MeshRenderer>(std::move(mesh), eg::Material::defaultUnlit());
}

BossGun& sideGun(eg::Node& root, const char* name, float side) {
  eg::Node& gun = child(root, name, {side * kGunX, kShotHeight, kGunZ});
  box(gun, kGunHousing);
  auto& g = gun.add<BossGun>();
  g.body = &show(child(gun, "Body"), shared("bossGunBody", [] { return prim::box(kGunHousing); }));
  const float front = kGunHousing.z / 2;
  g.shaft = &show(child(gun, "Shaft", {0, 0, front + kBarrelLength / 2}, {90, 0, 0}),
                  shared("bossGunShaft", [] { return prim::cylinder(0.26f, kBarrelLength, 12); }));
  g.hole = &glowing(child(gun, "Hole", {0, 0, front + kBarrelLength + 0.01f}, {90, 0, 0}),
                    shared("bossGunHole", [] { return prim::disk(0.18f, 12); }));
  eg::MeshRenderer** lights[] = {&g.light1, &g.light2, &g.light3};
  for (int i = 0; i < 3; ++i) {
    static const char* names[] = {"Light1", "Light2", "Light3"};
    *lights[i] = &glowing(child(gun, names[i], {(i - 1) * 0.32f, 0.36f, front + 0.02f}), shared("bossGunLight", [] {
                            return prim::box({0.22f, 0.16f, 0.04f});
                          }));
  }
  return g;
}

// Pieces under an inactive holder, each a small dynamic box free to fly.
std::vector<eg::Node*> debris(eg::Node& root, const char* holderName, const char* mesh, std::vector<eg::Vec3> at,
                              float size) {
  eg::Node& holder = child(root, holderName);
  holder.setLayer(layer::loose);
  std::vector<eg::Node*> pieces;
  const eg::MeshRef chunk = shared(mesh, [] { return prim::cube(1); });
  for (std::size_t i = 0; i < at.size(); ++i) {
    eg::Node& piece = child(holder, "DebrisPiece", at[i], {i * 37.0f, i * 53.0f, 0});
    piece.setLocalScale(size * (0.8f + 0.1f * static_cast<float>(i % 4)));
    box(piece, eg::Vec3{1});
    auto& body = piece.add<eg::RigidBody>();
    body.setMass(1.5f);
    body.setAngularDrag(0.5f);
    show(piece, chunk);
    pieces.push_back(&piece);
  }
  holder.setActive(false);
  return pieces;
}

std::vector<eg::Vec3> hullSpots() {
  std::vector<eg::Vec3> spots;
  for (float x : {-1.3f, 0.0f, 1.3f})
    for (float y : {1.9f, 2.8f})
      for (float z : {-0.8f, 0.8f}) spots.push_back({x, y, z});
  spots.push_back({-2.4f, 1.0f, 0.3f});
  spots.push_back({2.4f, 1.0f, 0.3f});
  return spots;
}

void addBehaviour(eg::Node& root, eg::Node& model, eg::RigidBody& body) {
  auto& boss = root.add<Boss>();
  boss.body = &body;
  boss.bodyMesh = model.find("Body")->get<eg::MeshRenderer>();
  boss.coreMesh = model.find("Core")->get<eg::MeshRenderer>();
  boss.feetMeshes = {model.find("Feet")->get<eg::MeshRenderer>()};
  boss.coreColor = kCoreGlow;
  // The front of the hull, where the camera sees the fire best.
  boss.bodyCentre = {0, 2.3f * kScale, 1.4f * kScale};
  boss.bodyColor = kArmour;
  boss.leftGunScript = &sideGun(model, "LeftGun", -1);
  boss.rightGunScript = &sideGun(model, "RightGun", 1);
  boss.leftGun = &boss.leftGunScript->node();
  boss.rightGun = &boss.rightGunScript->node();
  boss.shotSpawnLeft = &child(model, "ShotSpawnLeft", {-kGunX, kShotHeight, kMuzzleZ});
  boss.shotSpawnRight = &child(model, "ShotSpawnRight", {kGunX, kShotHeight, kMuzzleZ});
  boss.shotSpawnCenter = &child(model, "ShotSpawnCenter", {0, kShotHeight, kCore.z + kCoreRadius + 0.2f});
  const eg::Color fire{1, 0.95f, 0.6f, 1}, orange{1, 0.45f, 0.1f, 1};
  boss.shotSpawn1effect =
      &effect(model, "ShotSpawn1Effect", {-kGunX, kShotHeight, kMuzzleZ}, muzzleFlash(fire, orange));
  boss.shotSpawn2effect = &effect(model, "ShotSpawn2Effect", {kGunX, kShotHeight, kMuzzleZ}, muzzleFlash(fire, orange));
  eg::ParticleSettings plasma = muzzleFlash({0.85f, 1, 1, 1}, {0.3f, 0.8f, 1, 1});
  plasma.bursts = {{0, 14}};
  plasma.size = {1.0f, 1.7f};
  boss.shotSpawn3effect = &effect(model, "ShotSpawn3Effect", boss.shotSpawnCenter->localPosition(), plasma);
  boss.explosionEffect = &effect(root, "Explosion", {0, 2.3f * kScale, 0}, fireball());
  boss.coreCollider1 = model.find("CoreCollider1")->get<eg::Collider>();
  boss.coreCollider2 = model.find("CoreCollider2")->get<eg::Collider>();
  boss.coreDebris = debris(model, "CoreDebris", "bossCoreShard",
                           {{0, 1.05f, 1.5f},
                            {0.3f, 1.3f, 1.4f},
                            {-0.3f, 1.3f, 1.4f},
                            {0.3f, 0.8f, 1.4f},
                            {-0.3f, 0.8f, 1.4f},
                            {0, 1.05f, 1.1f}},
                           0.38f);
  boss.bodyDebris = debris(model, "BodyDebris", "bossHullChunk", hullSpots(), 0.75f);
}

}  // namespace

eg::Node& bossTarget(eg::World& world) {
  eg::Node& root = world.createNode("Boss");
  root.setLayer(layer::boss);
  auto& body = root.add<eg::RigidBody>();
  body.setMass(80);
  body.setAngularDrag(5);
  // It walks: its code turns it, and nothing may tip it over.
  body.setRotationLocks(true, true, true);
  eg::Node& model = child(root, "Model");
  model.setLocalScale(kScale);

  show(child(model, "Body"), shared("bossBody", hullMesh));
  show(child(model, "Frame"), shared("bossFrame", frameMesh));
  show(child(model, "Feet"), shared("bossFeet", feetMesh));
  show(child(model, "Trim"), shared("bossTrim", trimMesh));
  glowing(child(model, "Visor"), shared("bossVisor", visorMesh));
  glowing(child(model, "Core", kCore),
          shared("bossCore", [] { return painted(prim::sphere(kCoreRadius, 16, 12), kCoreGlow); }));
  show(child(model, "CoreFrame", kCore, {90, 0, 0}),
       shared("bossCoreFrame", [] { return painted(prim::torus(kCoreRadius + 0.1f, 0.13f, 20, 8), kFrame); }));

  // What bullets meet (layer 11): hull, chest plate and core, legs, feet.
  box(model, {3.4f, 1.4f, 2.6f}, {0, 2.3f, 0});
  collider<eg::SphereCollider>(child(model, "CoreCollider1", kCore)).setRadius(kCoreRadius);
  box(child(model, "CoreCollider2", {0, kCore.y, 1.3f}), {3.4f, 1.2f, 0.5f});
  for (float side : {-1.0f, 1.0f})
    for (float end : {-1.0f, 1.0f}) {
      box(child(model, "Foot", footAt(side, end)), kFootPad);
      box(child(model, "Shin", {side * 1.98f, 0.8f, end * 1.52f}), {0.45f, 1.1f, 0.45f});
    }
  // What the gun dies on (layer 16): a trigger round the whole walker, so
  // it never stops a bullet on its way to the parts above.
  eg::Node& hull = child(model, "Hull");
  hull.setLayer(layer::deadly);
  box(hull, {7.0f, 2.2f, 4.4f}, {0, 1.1f, 0.4f}).setTrigger(true);

  addBehaviour(root, model, body);
  return root;
}

}  // namespace content
