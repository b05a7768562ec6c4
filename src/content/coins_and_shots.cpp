// Coin, enemy bullet and missile templates, and the damage effects.
#include "content/coins_and_shots.h"

#include "actors/enemy_bullet.h"
#include "content/collision_layers.h"
#include "content/powerup_look.h"
#include "content/template_parts.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/primitives.h"
#include "play/controller.h"

namespace content::coins_and_shots {

namespace {

namespace prim = eg::primitives;
using parts::child;
using parts::shared;
using parts::show;

constexpr eg::Color kCoinGold{1, 0.8f, 0.12f, 1};
constexpr eg::Color kCoinRim{0.95f, 0.62f, 0.05f, 1};
constexpr eg::Color kShotRed{1, 0.15f, 0.1f, 1};
constexpr eg::Color kShotRing{1, 0.55f, 0.1f, 1};
constexpr eg::Color kMissileWhite{0.92f, 0.92f, 0.9f, 1};
constexpr eg::Color kMissileRed{0.85f, 0.1f, 0.1f, 1};

// Coins are small and fly in numbers: the mesh and its colours are shared,
// never written per coin.
eg::MeshRef coinMesh() {
  return shared("coin", [] {
    eg::MeshRef m = prim::cylinder(0.3f, 0.08f, 18);
    m->setColor(kCoinGold);
    eg::MeshRef rim = prim::torus(0.29f, 0.035f, 18, 5);
    rim->setColor(kCoinRim);
    m->append(*rim);
    return m;
  });
}

// Fire and smoke, sized by the caller's node scale: at 1 a puff a quarter
// of a unit across, so a boss hit (0.5 to 2) is a puff and a missile (about
// 17) a fireball several units wide.
eg::ParticleSettings damage() {
  eg::ParticleSettings s = eg::particlePresets::explosion();
  s.bursts = {{0, 24}};
  s.lifetime = {0.4f, 0.9f};
  s.radius = 0.05f;
  s.size = {0.13f, 0.26f};
  s.speed = {0.5f, 1.4f};
  s.gravity = {0, 0.3f, 0};
  return s;
}

eg::ParticleEffect& damageEffect(eg::World& world, const char* name) {
  eg::Node& n = world.createNode(name);
  return n.add<eg::ParticleEffect>(damage());
}

}  // namespace

eg::Node& coin(eg::World& world) {
  eg::Node& n = world.createNode("Coin");
  n.setLayer(layer::loose);
  show(n, coinMesh());
  auto& body = n.add<eg::RigidBody>();
  body.setMass(0.05f);
  auto& c = parts::collider<eg::CylinderCollider>(n);
  c.setRadius(0.3f);
  c.setHeight(0.08f);
  return n;
}

eg::Node& enemyBullet(eg::World& world) {
  eg::Node& n = world.createNode("EnemyBullet");
  n.setLayer(layer::deadly);
  auto& shot = n.add<EnemyBullet>();
  // Unlit, so ball and ring glow the same in every light; the ring stands
  // across the flight, as on the player's bullet.
  constexpr float kRadius = 0.22f;
  shot.sphereMesh = &n.add<eg::MeshRenderer>(shared("enemyShot", [] { return prim::sphere(kRadius, 10, 6); }),
                                             eg::Material::defaultUnlit());
  eg::Node& ring = child(n, "Ring", eg::Vec3{0}, {90, 0, 0});
  shot.ringMesh = &ring.add<eg::MeshRenderer>(shared("enemyShotRing", [] { return prim::torus(0.34f, 0.06f, 14, 5); }),
                                              eg::Material::defaultUnlit());
  shot.sphereColor = kShotRed;
  shot.ringColor = kShotRing;
  // Their own copies now: the shot colours them when first fired, in play.
  shot.sphereMesh->mutableMesh();
  shot.ringMesh->mutableMesh();
  auto& body = n.add<eg::RigidBody>();
  // Light: a shot that strikes a block glances off it and leaves it
  // standing, so the walls the levels put before their enemy guns shield
  // the lane until the player knocks them down.
  body.setMass(0.02f);
  body.setUseGravity(false);
  body.setDrag(0);
  body.setContinuousCollision(true);  // fast and small: swept, so it never passes through the gun
  shot.body = &body;
  parts::collider<eg::SphereCollider>(n).setRadius(kRadius);
  return n;
}

eg::Node& missile(eg::World& world) {
  eg::Node& n = world.createNode("Missile");
  n.setLayer(layer::missiles);
  show(child(n, "Body"), shared("missileBody", [] {
         eg::MeshRef m = prim::cylinder(0.18f, 1.6f, 12);
         m->setColor(kMissileWhite);
         return m;
       }));
  show(child(n, "Nose", {0, 0.8f + 0.22f, 0}), shared("missileNose", [] {
         eg::MeshRef m = prim::cone(0.18f, 0.45f, 12);
         m->setColor(kMissileRed);
         return m;
       }));
  // Two crossed plates make the four tail fins.
  for (int i = 0; i < 2; ++i) {
    show(child(n, "Fins", {0, -0.6f, 0}, {0, 45.0f + 90.0f * static_cast<float>(i), 0}), shared("missileFin", [] {
           eg::MeshRef m = prim::box({0.6f, 0.4f, 0.04f});
           m->setColor(kMissileRed);
           return m;
         }));
  }
  addMissileBehaviour(n);
  n.setActive(false);
  return n;
}

void addTo(eg::World& world, ShooterPlaySceneController& c) {
  c.coinTemplate = coin;
  c.enemyBulletTemplate = enemyBullet;
  c.damageEffect1 = &damageEffect(world, "DamageEffect1");
  c.damageEffect2 = &damageEffect(world, "DamageEffect2");
  c.missile1 = &missile(world);
  c.missile2 = &missile(world);
  c.missile3 = &missile(world);
}

}  // namespace content::coins_and_shots
