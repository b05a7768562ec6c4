// Cost of one physics step of 300 stacked boxes, awake and asleep: the
// engine's physics layer beside a bare Bullet world with the same bodies and
// the same Bullet settings, built and stepped in this one program. Prints
// both figures and their ratio; the goal is a layer step of at most 1.15
// times the bare one.
//
// Awake figures come from the first two simulated seconds after a stack is
// built (bodies sleep after two seconds at rest); the stack is rebuilt, off
// the clock, before that. Asleep figures come from a stack left to settle.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics.h"

namespace {

constexpr int kBoxes = 300;
constexpr int kColumns = 30;
constexpr float kStep = 1.0f / 120.0f;
constexpr int kWarmUpSteps = 10;       // the first contacts are made
constexpr int kAwakeSteps = 200;       // rebuilt before anything can sleep
constexpr int kSettleSteps = 900;

eg::Vec3 boxPosition(int i) {
  const int column = i % kColumns, level = i / kColumns;
  return {(column % 6) * 1.5f - 4.0f, 0.5f + level * 1.0f, (column / 6) * 1.5f - 4.0f};
}

// ---- the engine's physics layer
struct LayerStack {
  LayerStack() {
    eg::Node& floor = world.createNode("floor");
    floor.setPosition({0, -0.5f, 0});
    floor.add<eg::BoxCollider>().setSize({100, 1, 100});
    for (int i = 0; i < kBoxes; ++i) {
      eg::Node& n = world.createNode("box");
      n.setPosition(boxPosition(i));
      n.add<eg::BoxCollider>();
      n.add<eg::RigidBody>().setAngularDrag(0);  // no drag: the same motion as bare Bullet's
    }
  }
  void step() { physics.physicsStep(kStep); }
  int awake() const { return physics.awakeBodyCount(); }
  eg::World world;
  eg::PhysicsSystem physics{world};
};

// ---- bare Bullet: the same floor, boxes and settings
struct BareStack {
  BareStack() {
    eg::detail::configureWorld(world);
    floor.setCollisionShape(&floorShape);
    floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    floor.getWorldTransform().setOrigin(btVector3(0, -0.5f, 0));
    floor.setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(&floor);
    btVector3 inertia;
    boxShape.calculateLocalInertia(1.0f, inertia);
    for (int i = 0; i < kBoxes; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
      info.m_startWorldTransform.setOrigin(eg::detail::toBt(boxPosition(i)));
      bodies[i] = std::make_unique<btRigidBody>(info);
      eg::detail::configureBody(*bodies[i], 0.5f);
      world.addRigidBody(bodies[i].get());
    }
  }
  ~BareStack() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }
  void step() { world.stepSimulation(kStep, 0, kStep); }
  int awake() const {
    int n = 0;
    for (const auto& b : bodies) n += b->isActive();
    return n;
  }
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape floorShape{btVector3(50, 0.5f, 50)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btCollisionObject floor;
  std::unique_ptr<btRigidBody> bodies[kBoxes];
};

template <class Stack>
std::unique_ptr<Stack> warmStack(int steps) {
  auto stack = std::make_unique<Stack>();
  for (int i = 0; i < steps; ++i) stack->step();
  return stack;
}

template <class Stack>
void awakeStep(benchmark::State& state) {
  auto stack = warmStack<Stack>(kWarmUpSteps);
  int since = 0;
  for (auto _ : state) {
    if (++since > kAwakeSteps) {
      state.PauseTiming();
      stack.reset();
      stack = warmStack<Stack>(kWarmUpSteps);
      since = 1;
      state.ResumeTiming();
    }
    stack->step();
  }
  state.counters["awake"] = stack->awake();
}

template <class Stack>
void asleepStep(benchmark::State& state) {
  auto stack = warmStack<Stack>(kSettleSteps);
  for (auto _ : state) stack->step();
  state.counters["awake"] = stack->awake();
  if (stack->awake() != 0) state.SkipWithError("the stack did not fall asleep");
}

// Long runs, three times each, compared by their medians: a machine busy
// with other work moves single short runs by more than the margin we watch.
void settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(3)->ReportAggregatesOnly(true);
}
BENCHMARK(awakeStep<LayerStack>)->Name("awake/layer")->Apply(settings);
BENCHMARK(awakeStep<BareStack>)->Name("awake/bare")->Apply(settings);
BENCHMARK(asleepStep<LayerStack>)->Name("asleep/layer")->Apply(settings);
BENCHMARK(asleepStep<BareStack>)->Name("asleep/bare")->Apply(settings);

// The console report, plus the layer-to-bare ratio once every run is in.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        microseconds_[r.run_name.function_name] = r.GetAdjustedRealTime();
  }
  void printRatios() const {
    for (const char* kind : {"awake", "asleep"}) {
      const auto layer = microseconds_.find(std::string(kind) + "/layer");
      const auto bare = microseconds_.find(std::string(kind) + "/bare");
      if (layer == microseconds_.end() || bare == microseconds_.end()) continue;
      std::printf("%-6s 300 boxes, median step: layer %.2f us, bare Bullet %.2f us, ratio %.3f (goal <= 1.15)\n", kind,
                  layer->second, bare->second, layer->second / bare->second);
    }
  }

private:
  std::map<std::string, double> microseconds_;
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
