// Particle effects: bursts and continuous streams of small camera-facing
// pieces (smoke puffs, sparks, confetti, speed lines), simulated on the CPU
// in game time and drawn with every other effect of the same material in
// one batch.
//
//   auto& fx = node.add<ParticleEffect>(particlePresets::explosion());
//   fx.play();            // bursts at their times, the stream at `rate`
//   fx.stop();            // no new particles; the live ones finish
//   if (fx.isPlaying()) ...
//
// The node's world scale scales the whole effect: the spawn volume per axis,
// and particle size, speed and gravity by its largest axis, so an effect on a
// node of scale 3 looks like the same effect three times as big. World-space
// particles keep the scale they were born with; local ones follow the node.
//
// A non-looping effect plays for `duration` seconds and stops playing once
// its last particle has died. Each effect draws from its own random stream,
// so effects never change the game's random sequence.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderable.h"

namespace eg {

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
};

struct ParticleSettings {
  enum class Shape {
    sphere,      // out in every direction from within `radius`
    hemisphere,  // the same, upwards (+Y of the node) only
    cone,        // along the node's +Z, spread by `coneAngle`, from a disc of `radius`
  };
  enum class Look {
    billboard,  // round soft spots facing the camera (smoke, fire)
    stretched,  // streaks along the velocity (sparks, speed lines)
    flake,      // flat tumbling rectangles (confetti)
  };

  float duration = 1;  // seconds of one cycle
  bool looping = false;
  bool playOnStart = false;
  float rate = 0;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  int maxParticles = 200;  // when full, the oldest particle makes room

  Shape shape = Shape::sphere;
  float radius = 0;        // of the spawn volume
  Vec3 offset{0};          // centre of the spawn volume, in the node's space
  float coneAngle = 25;    // degrees from the axis
  bool worldSpace = true;  // false: particles move with the node

  Vec2 lifetime{1, 1};    // seconds, random in [x, y]
  Vec2 speed{1, 2};       // units per second
  Vec2 size{0.2f, 0.3f};  // units across
  float endSize = 1;      // size at the end of life, as a multiple of the start
  // Start colour: random from `palette` when it has colours, else between colorA and colorB.
  std::vector<Color> palette;
  Color colorA = Color::white(), colorB = Color::white();
  bool colorOverLife = false;  // true: blend to endColor over the life
  Color endColor = Color::white();
  float endAlpha = 0;     // alpha at the end of life, as a multiple of the start
  Vec3 gravity{0};        // units per second per second, world space
  float drag = 0;         // share of velocity lost per second
  float stretch = 0.05f;  // stretched: seconds of travel per streak length
  Vec2 spin{-360, 360};   // flakes: degrees per second
  Look look = Look::billboard;
  MaterialRef material = Material::defaultParticles();
};

class ParticleEffect : public Renderable {
public:
  ParticleEffect() = default;
  // Takes the room for its particles now, at build: an effect first played
  // in play (a blast, a puff of smoke) then allocates nothing.
  explicit ParticleEffect(ParticleSettings s);

  ParticleSettings settings;

  void play();
  // Stops emitting; `clearParticles` also removes the live ones at once.
  void stop(bool clearParticles = false);
  void clear() { particles_.clear(); }
  // Emits `count` particles now, playing or not.
  void emit(int count);
  // From play() until stop(), or until a non-looping effect has ended and its particles died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const;
  int particleCount() const { return static_cast<int>(particles_.size()); }

  void onStart() override;
  void onFrame() override;
  void collect(const ViewInfo& view, DrawList& out) override;

private:
  struct Particle {
    Vec3 position, velocity;
    Color color;
    float size, age, lifetime;
    float angle, spin;  // flakes
    float scale;        // of the node at birth (world space; 1 in the node's space)
  };
  void reserveParticles();
  void spawn();
  void simulate(float dt);
  float random(float lo, float hi);
  float sizeScale() const;
  Vec3 randomDirection();

  std::vector<Particle> particles_;
  std::minstd_rand rng_{nextSeed()};
  bool playing_ = false;
  float elapsed_ = 0;    // seconds into the current cycle
  float emitCarry_ = 0;  // fraction of a particle owed to the stream
  std::size_t nextBurst_ = 0;

  static uint32_t nextSeed();
};

// Ready-made settings for the game's effects.
namespace particlePresets {
// Coloured paper raining down from a burst (the finish).
ParticleSettings confetti();
// Grey puffs that rise, grow and fade (muzzle smoke).
ParticleSettings smoke();
// A fireball burst with dark smoke (destroyed targets, the gun's death).
ParticleSettings explosion();
// Hot streaks flying out and falling (hits, the side cannons' flight).
ParticleSettings sparks();
// Long white streaks rushing past (speed boost), moving with the node.
ParticleSettings speedLines();
}  // namespace particlePresets

}  // namespace eg
