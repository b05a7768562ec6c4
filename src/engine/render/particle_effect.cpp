// Particle simulation and drawing.
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/time.h"

namespace eg {

// Hands out consecutive seeds from one counter that all effects share, so effects built one after
// another get different random streams. The counter is atomic, so effects may be built on several
// threads without two drawing the same value.
uint32_t ParticleEffect::nextSeed() {
  static std::atomic<uint32_t> next{12345};
  return next++;
}

// Interpolates from `lo` to `hi`, so the bounds may be negative or in falling order.
float ParticleEffect::random(float lo, float hi) {
  return lo + (hi - lo) * std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

// Sizes and speeds follow the node's largest axis: a squashed node still
// makes round puffs.
float ParticleEffect::sizeScale() const {
  // Taking absolute values keeps sizes positive on a mirrored node: a scale of (-2, 1, 1) gives 2.
  const Vec3 s = glm::abs(node().lossyScale());
  return std::max({s.x, s.y, s.z});
}

// Height and turn are each drawn evenly, which spreads directions evenly over the sphere; drawing
// two angles instead would crowd them at the poles. With z = 0.6 the circle at that height has
// radius 0.8. The max() keeps a rounding error from putting a negative number under the root.
Vec3 ParticleEffect::randomDirection() {
  const float z = random(-1, 1), a = random(0, glm::two_pi<float>());
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// ---------------------------------------------------------------- control
ParticleEffect::ParticleEffect(ParticleSettings s) : settings(std::move(s)) { reserveParticles(); }

// Uses the same floor of one particle as spawn(), so filling up to the limit never reallocates.
// reserve() doesn't shrink, so lowering maxParticles keeps the old room.
void ParticleEffect::reserveParticles() {
  particles_.reserve(static_cast<std::size_t>(std::max(settings.maxParticles, 1)));
}

// Restarts the cycle from zero but leaves live particles alone, so replaying an effect adds to
// what is still in the air. The bursts are sorted in `settings` itself, because onFrame() walks
// them with one index and stops at the first that is not yet due.
void ParticleEffect::play() {
  // Insertion sort: stable like std::stable_sort, without its buffer.
  auto& bursts = settings.bursts;
  const auto earlier = [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; };
  // Each burst moves back behind those with the same or an earlier time: times 2, 0, 1 become 0,
  // 2, 1 and then 0, 1, 2.
  for (auto it = bursts.begin(); it != bursts.end(); ++it)
    std::rotate(std::upper_bound(bursts.begin(), it, *it, earlier), it, it + 1);
  reserveParticles();  // settings may have changed since it was made
  playing_ = true;
  elapsed_ = 0;
  emitCarry_ = 0;
  nextBurst_ = 0;
}

// Without `clearParticles` the live particles keep moving, since onFrame() simulates before it
// looks at playing_.
void ParticleEffect::stop(bool clearParticles) {
  playing_ = false;
  if (clearParticles) particles_.clear();
}

// Turns false when a one-shot's duration is over, while playing_ stays true until its last
// particle is gone.
bool ParticleEffect::isEmitting() const { return playing_ && (settings.looping || elapsed_ < settings.duration); }

// A count above maxParticles is not cut short: the surplus overwrites particles already there.
// Zero or less does nothing.
void ParticleEffect::emit(int count) {
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleEffect::onStart() {
  if (settings.playOnStart) play();
}

// ---------------------------------------------------------------- simulation
void ParticleEffect::spawn() {
  const ParticleSettings& s = settings;
  Vec3 dir{0}, offset{0};
  switch (s.shape) {
    case ParticleSettings::Shape::sphere:
    case ParticleSettings::Shape::hemisphere:
      dir = randomDirection();
      if (s.shape == ParticleSettings::Shape::hemisphere) dir.y = std::abs(dir.y);
      // The cube root fills the volume evenly: half the radius encloses an eighth of the volume,
      // and a draw of 0.125 lands exactly there. Using `dir` for the offset as well makes each
      // particle fly straight away from the centre.
      offset = dir * s.radius * std::cbrt(random(0, 1));
      break;
    case ParticleSettings::Shape::cone: {
      const float spread = glm::radians(random(0, s.coneAngle)), around = random(0, glm::two_pi<float>());
      dir = {std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around), std::cos(spread)};
      // On a disc the square root does the evening out: a draw of 0.25 gives half the radius,
      // which encloses a quarter of the area. The place on the disc is independent of the flight
      // direction.
      const float r = s.radius * std::sqrt(random(0, 1)), a = random(0, glm::two_pi<float>());
      offset = {r * std::cos(a), r * std::sin(a), 0};
      break;
    }
  }
  offset += s.offset;
  Particle p;
  if (s.worldSpace) {
    p.scale = sizeScale();
    p.position = node().transformPoint(offset);  // the spawn volume scales per axis
    // Only the rotation is applied, so `dir` keeps its length and the node's scale enters the
    // velocity once, through p.scale.
    dir = node().rotation() * dir;
  } else {
    p.scale = 1;  // drawn through the node's matrix, which scales them then
    p.position = offset;
  }
  p.velocity = dir * (random(s.speed.x, s.speed.y) * p.scale);
  // The index is capped because the product can round up to the palette's size. With six colours a
  // draw of 0.5 picks index 3.
  p.color = s.palette.empty()
                ? Color::lerp(s.colorA, s.colorB, random(0, 1))
                : s.palette[std::min(s.palette.size() - 1, static_cast<std::size_t>(random(0, 1) * s.palette.size()))];
  p.size = random(s.size.x, s.size.y) * p.scale;
  p.age = 0;
  // The floor of a millisecond keeps the divisions by lifetime, here and in collect(), away from
  // zero.
  p.lifetime = std::max(random(s.lifetime.x, s.lifetime.y), 1e-3f);
  p.angle = random(0, 360);
  p.spin = random(s.spin.x, s.spin.y);

  // A limit of zero or less counts as one, so there is always an element to replace below.
  if (static_cast<int>(particles_.size()) < std::max(s.maxParticles, 1)) {
    particles_.push_back(p);
    return;
  }
  // Full: the oldest particle makes room.
  const auto oldest = std::max_element(particles_.begin(), particles_.end(), [](const Particle& a, const Particle& b) {
    // Age is compared as a share of the lifetime: 0.5 s out of 0.6 s gives way before 1 s out of 3
    // s.
    return a.age / a.lifetime < b.age / b.lifetime;
  });
  *oldest = p;
}

void ParticleEffect::simulate(float dt) {
  // Drag is a linear step per frame: drag 3 at 0.02 s keeps 0.94 of the velocity. In a long frame,
  // such as 0.5 s, the factor would be -0.5 and throw particles backwards, so it stops at 0.
  const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    // Gravity scales with the particle, so a bigger effect falls the same way, bigger.
    p.velocity = p.velocity * keep + settings.gravity * (p.scale * dt);
    // Moves with the velocity just updated, so the order of these two steps affects the path.
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEffect::onFrame() {
  const float dt = Time::deltaTime();
  // Runs before emission, so a new particle is first drawn where it was born, with age 0. It also
  // runs when nothing is playing, for particles left by stop() or made by emit().
  simulate(dt);
  if (!playing_) return;
  if (isEmitting()) {
    const float before = elapsed_;
    elapsed_ += dt;
    const auto& bursts = settings.bursts;
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= elapsed_) emit(bursts[nextBurst_++].count);
    // The stream of a one-shot ends exactly at its duration: with duration 1, a frame from 0.95 to
    // 1.05 counts for only 0.05 s.
    const float streamTime = std::min(elapsed_, settings.looping ? elapsed_ : settings.duration) - before;
    emitCarry_ += settings.rate * std::max(streamTime, 0.0f);
    // The fraction carries over to later frames, so low rates work at any frame rate: 50 per
    // second at 0.01 s a frame gives one particle every second frame.
    const int whole = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(whole);
    emit(whole);
    // The time past the end is kept, so cycles don't drift: 1.03 s of a 1 s cycle restarts at
    // 0.03. A duration of zero is excluded, as fmod() by it gives no number; such an effect never
    // wraps and fires its bursts once.
    if (settings.looping && settings.duration > 0 && elapsed_ >= settings.duration) {
      elapsed_ = std::fmod(elapsed_, settings.duration);
      nextBurst_ = 0;
    }
  } else if (particles_.empty()) {
    playing_ = false;  // a one-shot that has played out
  }
}

// ---------------------------------------------------------------- drawing
void ParticleEffect::collect(const ViewInfo& view, DrawList& out) {
  if (particles_.empty() || !settings.material) return;
  const ParticleSettings& s = settings;
  const auto n = static_cast<uint32_t>(particles_.size());
  DrawList::Geometry g = out.beginGeometry(n * 4, n * 6);
  const Mat4& world = node().worldMatrix();
  const glm::mat3 linear(world);  // rotation and scale, for velocities in the node's space
  // World-space sizes already include the scale from birth; applying it here too would count it
  // twice.
  const float localScale = s.worldSpace ? 1.0f : sizeScale();
  Vec3 center{0};
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (uint32_t i = 0; i < n; ++i) {
    const Particle& p = particles_[i];
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Size runs linearly to its end multiple: endSize 3 gives twice the size at half the life.
    const float half = 0.5f * p.size * localScale * (1 + (s.endSize - 1) * t);
    Color c = s.colorOverLife ? Color::lerp(p.color, s.endColor, t) : p.color;
    c.a *= 1 + (s.endAlpha - 1) * t;
    const uint32_t color = packColor(c);
    const Vec3 pos = s.worldSpace ? p.position : Vec3(world * Vec4(p.position, 1));
    const Vec3 vel = s.worldSpace ? p.velocity : linear * p.velocity;
    center += pos;

    Vec3 corners[4];
    // A particle that hardly moves has no direction to stretch along and is drawn as a plain
    // billboard.
    if (s.look == ParticleSettings::Look::stretched && glm::length(vel) > 1e-4f) {
      // The streak trails behind the particle: speed 10 with stretch 0.05 makes it 0.5 long.
      const Vec3 tail = pos - vel * s.stretch;
      // The side is perpendicular to both the flight and the line of sight, which turns the
      // streak's broad face to the camera. Flying straight along the line of sight makes the cross
      // product vanish, so the view's right axis steps in.
      Vec3 side = glm::cross(vel, pos - view.position);
      side = glm::length(side) > 1e-6f ? glm::normalize(side) * half : view.right * half;
      corners[0] = tail - side, corners[1] = tail + side, corners[2] = pos + side, corners[3] = pos - side;
    } else {
      Vec3 r = view.right * half, u = view.up * half;
      if (s.look == ParticleSettings::Look::flake) {
        // Turning in the view plane while flipping over: paper in the air.
        const float a = glm::radians(p.angle);
        const Vec3 r2 = r * std::cos(a) + u * std::sin(a), u2 = u * std::cos(a) - r * std::sin(a);
        // Narrowing the width imitates the flip. The factor 0.7 keeps it out of step with the
        // turn, and the floor of 0.15 stops a flake from vanishing edge-on.
        r = r2 * std::max(std::abs(std::cos(a * 0.7f)), 0.15f);
        u = u2 * 0.6f;
      }
      corners[0] = pos - r - u, corners[1] = pos + r - u, corners[2] = pos + r + u, corners[3] = pos - r + u;
    }
    for (int k = 0; k < 4; ++k) g.vertices[4 * i + k] = {corners[k], -view.forward, color, uvs[k]};
    uint32_t* idx = g.indices + 6 * i;
    // Indices count from the start of this effect's own block: particle 2 uses vertices 8 to 11.
    const uint32_t a = 4 * i;
    idx[0] = a, idx[1] = a + 1, idx[2] = a + 2, idx[3] = a, idx[4] = a + 2, idx[5] = a + 3;
  }
  // The whole effect gets one depth, that of its mean position; inside it, particles are drawn in
  // storage order. The early return guarantees n is not zero.
  out.commitGeometry(*s.material, view.depthOf(center / static_cast<float>(n)));
}

// ---------------------------------------------------------------- presets
namespace particlePresets {

// Gravity against drag limits the fall to 6 / 1.6 = 3.75 units per second, so the paper floats.
// One burst leaves 40 places free.
ParticleSettings confetti() {
  ParticleSettings s;
  s.duration = 3;
  s.bursts = {{0, 120}};
  s.maxParticles = 160;
  s.shape = ParticleSettings::Shape::hemisphere;
  s.radius = 0.5f;
  s.speed = {6, 12};
  s.lifetime = {2.5f, 3.5f};
  s.size = {0.18f, 0.3f};
  s.endAlpha = 0.6f;
  s.gravity = {0, -6, 0};
  s.drag = 1.6f;
  s.spin = {-540, 540};
  s.palette = {{1, 0.25f, 0.3f, 1}, {1, 0.85f, 0.1f, 1},  {0.2f, 0.8f, 0.3f, 1},
               {0.2f, 0.55f, 1, 1}, {0.85f, 0.35f, 1, 1}, {1, 1, 1, 1}};
  s.look = ParticleSettings::Look::flake;
  s.material = Material::defaultTransparentUnlit();
  return s;
}

// Upward gravity makes the puffs rise, at no more than 1 / 2 = 0.5 units per second once drag has
// used up the first push.
ParticleSettings smoke() {
  ParticleSettings s;
  s.duration = 0.3f;
  s.bursts = {{0, 6}};
  s.maxParticles = 40;
  s.shape = ParticleSettings::Shape::cone;
  s.coneAngle = 20;
  s.radius = 0.1f;
  s.speed = {0.8f, 2};
  s.lifetime = {0.5f, 0.9f};
  s.size = {0.3f, 0.5f};
  s.endSize = 3;
  s.colorA = {0.75f, 0.75f, 0.75f, 0.8f};
  s.colorB = {0.9f, 0.9f, 0.9f, 0.8f};
  s.gravity = {0, 1, 0};
  s.drag = 2;
  return s;
}

ParticleSettings explosion() {
  ParticleSettings s;
  s.duration = 1.2f;
  s.bursts = {{0, 36}};
  s.maxParticles = 60;
  s.radius = 0.3f;
  s.speed = {3, 8};
  s.lifetime = {0.5f, 1.2f};
  s.size = {0.6f, 1.2f};
  s.endSize = 2.5f;
  s.palette = {{1, 0.9f, 0.3f, 1}, {1, 0.6f, 0.1f, 1}, {1, 0.35f, 0.05f, 1}, {0.35f, 0.3f, 0.3f, 1}};
  s.colorOverLife = true;
  s.endColor = {0.2f, 0.2f, 0.2f, 1};
  s.gravity = {0, 1.5f, 0};
  s.drag = 3;
  return s;
}

// Loops until stop(), repeating the burst each second. The stream keeps at most about 50 * 0.6 =
// 30 alive, well under the limit.
ParticleSettings sparks() {
  ParticleSettings s;
  s.duration = 1;
  s.looping = true;
  s.rate = 50;
  s.bursts = {{0, 15}};
  s.maxParticles = 120;
  s.radius = 0.1f;
  s.speed = {6, 12};
  s.lifetime = {0.3f, 0.6f};
  s.size = {0.05f, 0.09f};
  s.colorA = {1, 0.95f, 0.5f, 1};
  s.colorB = {1, 0.6f, 0.15f, 1};
  s.gravity = {0, -12, 0};
  s.stretch = 0.04f;
  s.look = ParticleSettings::Look::stretched;
  s.material = Material::defaultAdditive();
  return s;
}

// Negative speeds along the cone's +Z axis send the lines towards -Z. They start 10 units ahead
// and travel up to 40 * 0.45 = 18, so they can pass the node.
ParticleSettings speedLines() {
  ParticleSettings s;
  s.duration = 1;
  s.looping = true;
  s.rate = 40;
  s.maxParticles = 60;
  s.shape = ParticleSettings::Shape::cone;
  s.coneAngle = 0;
  s.radius = 3;
  s.offset = {0, 1, 10};
  s.worldSpace = false;
  s.speed = {-40, -30};
  s.lifetime = {0.3f, 0.45f};
  s.size = {0.04f, 0.07f};
  s.colorA = s.colorB = {1, 1, 1, 0.7f};
  s.stretch = 0.05f;
  s.look = ParticleSettings::Look::stretched;
  s.material = Material::defaultAdditive();
  return s;
}

}  // namespace particlePresets
}  // namespace eg
