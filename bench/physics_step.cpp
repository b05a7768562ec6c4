// Cost of one physics step: the engine's physics layer beside a bare Bullet
// world with the same bodies and the same Bullet settings. Each benchmark
// steps both worlds in turn, one step each per iteration, timing each on
// its own clock, so both meet the same machine at the same moment and the
// ratio holds from run to run on a shared machine. Goal: a layer step of at
// most 1.15 times the bare one.
//
// Three scenes:
//   awake   300 stacked boxes in their first two simulated seconds (bodies
//           sleep after two seconds at rest; rebuilt off the clock before);
//   asleep  the same stack left to settle;
//   moving  200 boxes raining through a lattice of 100 static pegs (no
//           floor), each put back on top when it falls out below: contacts
//           start and end all the time and nothing sleeps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics.h"

namespace {

constexpr float kStep = 1.0f / 120.0f;
constexpr int kStackBoxes = 300;
constexpr int kColumns = 30;
constexpr int kWarmUpSteps = 10;  // the first contacts are made
constexpr int kAwakeSteps = 200;  // rebuilt before anything can sleep
constexpr int kSettleSteps = 900;
constexpr int kRainBoxes = 200;
constexpr int kPegRows = 10;
constexpr float kRainTop = 24, kRainBottom = -2;

eg::Vec3 stackPosition(int i) {
  const int column = i % kColumns, level = i / kColumns;
  return {(column % 6) * 1.5f - 4.0f, 0.5f + level * 1.0f, (column / 6) * 1.5f - 4.0f};
}

// Where a raining box starts (again): spread over the lattice, high up.
eg::Vec3 rainStart(int i, int round) {
  const int k = (i * 7 + round * 13) % kRainBoxes;
  return {(k % 10) * 1.1f - 5.0f, kRainTop + (k / 10) * 0.6f, ((k / 10) % 10) * 1.1f - 5.0f};
}

eg::Vec3 pegPosition(int i) {
  const int row = i / kPegRows, column = i % kPegRows;
  const float shift = row % 2 ? 0.55f : 0.0f;  // staggered, so boxes bounce from peg to peg
  return {column * 1.1f - 5.0f + shift, 4.0f + row * 1.6f, (column * 3 % kPegRows) * 1.1f - 5.0f};
}

enum class Scene { stack, rain };

// ---- the engine's physics layer
struct LayerWorld {
  explicit LayerWorld(Scene kind) : scene(kind) {
    if (scene == Scene::stack) {
      eg::Node& floor = world.createNode("floor");
      floor.setPosition({0, -0.5f, 0});
      floor.add<eg::BoxCollider>().setSize({100, 1, 100});
      for (int i = 0; i < kStackBoxes; ++i) addBox(stackPosition(i));
      return;
    }
    for (int i = 0; i < kPegRows * kPegRows; ++i) {
      eg::Node& peg = world.createNode("peg");
      peg.setPosition(pegPosition(i));
      peg.add<eg::BoxCollider>().setSize({0.6f, 0.3f, 0.6f});
    }
    for (int i = 0; i < kRainBoxes; ++i) addBox(rainStart(i, 0));
  }
  void addBox(eg::Vec3 at) {
    eg::Node& n = world.createNode("box");
    n.setPosition(at);
    n.add<eg::BoxCollider>();
    boxes.push_back(&n.add<eg::RigidBody>());
    boxes.back()->setAngularDrag(0);  // no drag: the same motion as bare Bullet's
  }
  void step() {
    physics.physicsStep(kStep);
    if (scene != Scene::rain) return;
    ++round;
    for (int i = 0; i < kRainBoxes; ++i) {
      if (boxes[i]->position().y > kRainBottom) continue;
      // Upright again, as the bare world puts its boxes back: a tumbled box's
      // wider bounds would meet more pegs and boxes, a different scene.
      boxes[i]->setPosition(rainStart(i, round));
      boxes[i]->setRotation(eg::Quat{1, 0, 0, 0});
      boxes[i]->setVelocity(eg::Vec3{0});
      boxes[i]->setAngularVelocity(eg::Vec3{0});
    }
  }
  int awake() const { return physics.awakeBodyCount(); }

  Scene scene;
  int round = 0;
  eg::World world;
  eg::PhysicsSystem physics{world};
  std::vector<eg::RigidBody*> boxes;
};

// ---- bare Bullet: the same floor, bodies and settings
struct BareWorld {
  explicit BareWorld(Scene kind) : scene(kind) {
    eg::detail::configureWorld(world);
    boxShape.calculateLocalInertia(1.0f, boxInertia);
    if (scene == Scene::stack) {
      addStatic(floorShape, {0, -0.5f, 0});
      for (int i = 0; i < kStackBoxes; ++i) addBox(stackPosition(i));
      return;
    }
    for (int i = 0; i < kPegRows * kPegRows; ++i) addStatic(pegShape, pegPosition(i));
    for (int i = 0; i < kRainBoxes; ++i) addBox(rainStart(i, 0));
  }
  ~BareWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
  void addStatic(btCollisionShape& shape, eg::Vec3 at) {
    auto& o = statics.emplace_back(std::make_unique<btCollisionObject>());
    o->setCollisionShape(&shape);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->getWorldTransform().setOrigin(eg::detail::toBt(at));
    o->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(o.get());
  }
  void addBox(eg::Vec3 at) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, boxInertia);
    info.m_startWorldTransform.setOrigin(eg::detail::toBt(at));
    auto& b = bodies.emplace_back(std::make_unique<btRigidBody>(info));
    eg::detail::configureBody(*b);
    world.addRigidBody(b.get());
  }
  void step() {
    world.stepSimulation(kStep, 0, kStep);
    if (scene != Scene::rain) return;
    ++round;
    for (int i = 0; i < kRainBoxes; ++i) {
      btRigidBody& b = *bodies[i];
      if (b.getWorldTransform().getOrigin().y() > kRainBottom) continue;
      const btTransform start(btQuaternion::getIdentity(), eg::detail::toBt(rainStart(i, round)));
      b.setWorldTransform(start);
      b.setInterpolationWorldTransform(start);
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      b.activate(true);
      world.updateSingleAabb(&b);
    }
  }
  int awake() const {
    int n = 0;
    for (const auto& b : bodies) n += b->isActive();
    return n;
  }

  Scene scene;
  int round = 0;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape floorShape{btVector3(50, 0.5f, 50)};
  btBoxShape pegShape{btVector3(0.3f, 0.15f, 0.3f)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btVector3 boxInertia;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// Both worlds of one scene, stepped in turn and timed each on its own.
struct Pair {
  Pair(Scene scene, int warmUpSteps)
      : layer(std::make_unique<LayerWorld>(scene)), bare(std::make_unique<BareWorld>(scene)) {
    for (int i = 0; i < warmUpSteps; ++i) {
      layer->step();
      bare->step();
    }
  }
  void step() {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    layer->step();
    const auto t1 = Clock::now();
    bare->step();
    const auto t2 = Clock::now();
    layerSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    ++steps;
  }
  std::unique_ptr<LayerWorld> layer;
  std::unique_ptr<BareWorld> bare;
  double layerSeconds = 0, bareSeconds = 0;
  int64_t steps = 0;
};

void report(benchmark::State& state, const Pair& p, double layerSeconds, double bareSeconds, int64_t steps) {
  const double n = static_cast<double>(std::max<int64_t>(steps, 1));
  state.counters["layer_us"] = layerSeconds / n * 1e6;
  state.counters["bare_us"] = bareSeconds / n * 1e6;
  state.counters["ratio"] = bareSeconds > 0 ? layerSeconds / bareSeconds : 0;
  state.counters["awake_layer"] = p.layer->awake();
  state.counters["awake_bare"] = p.bare->awake();
}

void BM_Awake(benchmark::State& state) {
  auto pair = std::make_unique<Pair>(Scene::stack, kWarmUpSteps);
  double layerSeconds = 0, bareSeconds = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    if (pair->steps >= kAwakeSteps) {
      state.PauseTiming();
      layerSeconds += pair->layerSeconds, bareSeconds += pair->bareSeconds, steps += pair->steps;
      pair = std::make_unique<Pair>(Scene::stack, kWarmUpSteps);
      state.ResumeTiming();
    }
    pair->step();
  }
  report(state, *pair, layerSeconds + pair->layerSeconds, bareSeconds + pair->bareSeconds, steps + pair->steps);
}

void BM_Asleep(benchmark::State& state) {
  Pair pair(Scene::stack, kSettleSteps);
  for (auto _ : state) pair.step();
  report(state, pair, pair.layerSeconds, pair.bareSeconds, pair.steps);
  if (pair.layer->awake() != 0 || pair.bare->awake() != 0) state.SkipWithError("the stack did not fall asleep");
}

void BM_Moving(benchmark::State& state) {
  Pair pair(Scene::rain, 240);  // the rain is falling through the lattice
  for (auto _ : state) pair.step();
  report(state, pair, pair.layerSeconds, pair.bareSeconds, pair.steps);
}

void settings(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond)->MinTime(2.0); }
BENCHMARK(BM_Awake)->Name("awake")->Apply(settings);
BENCHMARK(BM_Asleep)->Name("asleep")->Apply(settings);
BENCHMARK(BM_Moving)->Name("moving")->Apply(settings);

// The console report, then one line per scene with the two steps and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.error_occurred) lines_.push_back(r);
  }
  void printRatios() const {
    for (const Run& r : lines_)
      std::printf("%-7s one step, interleaved: layer %.2f us, bare Bullet %.2f us, ratio %.3f (goal <= 1.15)\n",
                  r.run_name.function_name.c_str(), r.counters.at("layer_us").value, r.counters.at("bare_us").value,
                  r.counters.at("ratio").value);
  }

private:
  std::vector<Run> lines_;
};

}  // namespace

int main(int argc, char** argv) {
  eg::log::setQuiet(true);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  benchmark::Shutdown();
  return 0;
}
