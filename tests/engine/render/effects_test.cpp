// Trails and particle effects: their life over time, and that they draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/core/random.h"
#include "engine/render/particle_effect.h"
#include "engine/render/trail.h"
#include "render_fixture.h"

namespace eg::test {
namespace {

using EffectsTest = RenderTest;

TEST_F(EffectsTest, TrailFollowsItsNodeFadesAndDraws) {
  addCamera({0, 0, -10});
  Node& bullet = h.world.createNode("Bullet");
  bullet.setPosition({-3, 0, 0});
  Trail& trail = bullet.add<Trail>();
  trail.time = 1;
  trail.startWidth = trail.endWidth = 1;
  trail.startColor = trail.endColor = Color::red();
  for (int i = 0; i < 6; ++i) {
    h.frames(1);
    bullet.translate({1, 0, 0});
  }
  EXPECT_EQ(trail.positionCount(), 6);
  EXPECT_EQ(trail.position(0), Vec3(-3, 0, 0));
  // The ribbon spans from the oldest point to the node.
  const Image img = draw(64, 64);
  for (int x : {18, 32, 48}) EXPECT_TRUE(near(img.pixel(x, 32), Color::red())) << x;
  EXPECT_TRUE(near(img.pixel(32, 10), {0, 0, 1, 1}));

  // Switched off: no drawing and no new points; the old ones can be moved.
  trail.setEnabled(false);
  bullet.translate({1, 0, 0});
  h.frames(1);
  EXPECT_EQ(trail.positionCount(), 6);
  EXPECT_TRUE(near(draw(64, 64).pixel(32, 32), {0, 0, 1, 1}));
  for (int i = 0; i < trail.positionCount(); ++i) trail.setPosition(i, {0, 5, 0});
  EXPECT_EQ(trail.position(5), Vec3(0, 5, 0));
  trail.setPosition(99, {1, 1, 1});  // ignored

  // Points older than `time` go.
  trail.setEnabled(true);
  trail.emitting = false;
  h.frames(70);
  EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(EffectsTest, BurstsStreamsAndTheEndOfAOneShot) {
  Node& n = h.world.createNode("Fx");
  ParticleSettings s;
  s.duration = 1;
  s.bursts = {{0.5f, 20}, {0, 10}};
  s.rate = 30;
  s.lifetime = {0.5f, 0.5f};
  auto& fx = n.add<ParticleEffect>(s);
  EXPECT_FALSE(fx.isPlaying());
  h.frames(1);
  EXPECT_EQ(fx.particleCount(), 0);  // nothing until played

  fx.play();
  h.frames(1);
  EXPECT_TRUE(fx.isPlaying());
  EXPECT_EQ(fx.particleCount(), 10 + 0);  // the burst at 0, the stream not yet a whole one
  h.frames(60);
  // 20 + 10 from bursts, about 30 from the stream, minus those older than 0.5 s.
  EXPECT_FALSE(fx.isEmitting());
  EXPECT_TRUE(fx.isPlaying());
  h.frames(40);
  EXPECT_EQ(fx.particleCount(), 0);
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(EffectsTest, StreamRateStopAndCapacity) {
  Node& n = h.world.createNode("Fx");
  ParticleSettings s;
  s.looping = true;
  s.rate = 60;
  s.lifetime = {10, 10};
  s.maxParticles = 1000;
  auto& fx = n.add<ParticleEffect>(s);
  fx.play();
  h.frames(120);  // two seconds
  EXPECT_NEAR(fx.particleCount(), 120, 1);
  fx.stop();
  EXPECT_FALSE(fx.isPlaying());
  h.frames(30);
  EXPECT_NEAR(fx.particleCount(), 120, 1);  // the live ones stay
  fx.stop(true);
  EXPECT_EQ(fx.particleCount(), 0);

  fx.settings.maxParticles = 25;
  fx.emit(40);
  EXPECT_EQ(fx.particleCount(), 25);
}

// How far the picture's ink reaches from its centre: left, right, up, down, in pixels.
std::array<int, 4> inkReach(const Image& img) {
  const int cx = img.width / 2, cy = img.height / 2;
  std::array<int, 4> reach{0, 0, 0, 0};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (img.pixel(x, y).r < 0.5f) continue;
      reach[0] = std::max(reach[0], cx - x), reach[1] = std::max(reach[1], x + 1 - cx);
      reach[2] = std::max(reach[2], cy - y), reach[3] = std::max(reach[3], y + 1 - cy);
    }
  return reach;
}

TEST_F(EffectsTest, TheNodesScaleScalesTheWholeEffect) {
  // Seen square-on without perspective, so a three times bigger effect is a
  // three times bigger picture: spawn sphere, flight, fall under gravity and
  // particle size all grow together.
  Camera& camera = addCamera({0, 0, -10}, Color::black());
  camera.orthographic = true;
  camera.orthographicSize = 6;
  ParticleSettings s;
  s.bursts = {{0, 300}};
  s.maxParticles = 300;
  s.radius = 0.2f;
  s.speed = {2, 2};
  s.lifetime = {10, 10};
  s.size = {0.2f, 0.2f};
  s.gravity = {0, -4, 0};
  s.material = Material::defaultTransparentUnlit();  // hard edges to measure
  for (const bool worldSpace : {true, false}) {
    s.worldSpace = worldSpace;
    std::array<int, 4> reach[2];
    for (int i = 0; i < 2; ++i) {
      Node& n = h.world.createNode("Fx");
      n.setLocalScale(i == 0 ? 1.0f : 3.0f);
      n.add<ParticleEffect>(s).play();
      h.frames(30);
      reach[i] = inkReach(draw(256, 256));
      n.setActive(false);
    }
    for (int k = 0; k < 4; ++k) {
      EXPECT_GT(reach[0][k], 10) << "worldSpace " << worldSpace << " side " << k;
      EXPECT_NEAR(reach[1][k], 3 * reach[0][k], 0.1f * 3 * reach[0][k]) << "worldSpace " << worldSpace << " side " << k;
    }
  }
}

TEST_F(EffectsTest, EffectsLeaveTheGameRandomAlone) {
  Random::seed(7);
  const float expected = Random::value();
  Random::seed(7);
  Node& n = h.world.createNode("Fx");
  n.add<ParticleEffect>(particlePresets::explosion()).play();
  h.frames(5);
  EXPECT_EQ(Random::value(), expected);
}

TEST_F(EffectsTest, EveryPresetPlaysAndManyEffectsDrawInFewCalls) {
  addCamera({0, 2, -12});
  const std::vector<ParticleSettings> presets = {particlePresets::confetti(), particlePresets::smoke(),
                                                 particlePresets::explosion(), particlePresets::sparks(),
                                                 particlePresets::speedLines()};
  for (int copy = 0; copy < 4; ++copy)
    for (std::size_t i = 0; i < presets.size(); ++i) {
      Node& n = h.world.createNode("Fx");
      n.setPosition({float(i) * 2 - 4, float(copy), 0});
      n.add<ParticleEffect>(presets[i]).play();
    }
  h.frames(6);
  for (auto* fx : h.world.findComponents<ParticleEffect>()) {
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_GT(fx->particleCount(), 0);
  }
  const Image img = draw(128, 128);
  int ink = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) ink += img.pixel(x, y).b < 0.9f || img.pixel(x, y).r > 0.1f;
  EXPECT_GT(ink, 200);
  // Twenty effects in three materials: three calls, not twenty.
  EXPECT_EQ(renderer->stats().drawCalls, 3);
}

}  // namespace
}  // namespace eg::test
