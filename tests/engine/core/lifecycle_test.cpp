#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "support/headless.h"

using namespace eg;

namespace {
struct Recorder : Component {
  std::vector<std::string>* out = nullptr;
  std::string tag;
  void rec(const char* what) {
    if (out) out->push_back(tag + ":" + what);
  }
  void onCreate() override { rec("create"); }
  void onEnable() override { rec("enable"); }
  void onStart() override { rec("start"); }
  void onPhysicsStep() override { rec("physics"); }
  void onFrame() override { rec("frame"); }
  void onDisable() override { rec("disable"); }
  void onDestroy() override { rec("destroy"); }
};

Routine countdown(int& steps) {
  ++steps;
  co_await WaitSeconds{0.1f};
  ++steps;
  co_await WaitFrame{};
  ++steps;
}
}  // namespace

TEST(Lifecycle, OrderOfCallbacks) {
  test::Headless h;
  std::vector<std::string> log;
  Node& n = h.world.createNode("a");
  auto& r = n.add<Recorder>();
  r.out = &log;  // set after create: onCreate saw no field
  r.tag = "a";
  h.frames(1);
  n.destroy();
  h.frames(1);
  // Time scale 1, 1/120 s step: each 1/60 s frame has two physics steps.
  // A destroyed node goes inactive at once and is deleted at the frame's end.
  std::vector<std::string> want{"a:start", "a:physics", "a:physics", "a:frame", "a:disable", "a:destroy"};
  EXPECT_EQ(log, want);
}

TEST(Routines, FirstStepInsideStartAndWaits) {
  test::Headless h;
  Node& n = h.world.createNode("r");
  auto& c = n.add<Recorder>();
  int steps = 0;
  c.startRoutine(countdown(steps));
  EXPECT_EQ(steps, 1);
  h.frames(5);
  EXPECT_EQ(steps, 1);
  h.frames(1);  // 6 frames of 1/60 s = 0.1 s
  EXPECT_EQ(steps, 2);
  h.frames(1);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(h.world.routines().runningCount(), 0u);
}

TEST(Routines, AFrameWaitStartedByInputEndsNextFrame) {
  // Presses arrive in the input phase, before the frame's routine pass; a
  // routine they start must still wait a whole frame, as any other does.
  struct Press : EngineSystem {
    Component* target = nullptr;
    int* steps = nullptr;
    void beginFrame() override {
      if (!target) return;
      target->startRoutine([](int& n) -> Routine {
        ++n;
        co_await WaitFrame{};
        ++n;
      }(*steps));
      target = nullptr;
    }
  };
  test::Headless h;
  auto& c = h.world.createNode("button").add<Recorder>();
  int steps = 0;
  Press press;
  press.target = &c;
  press.steps = &steps;
  h.world.addSystem(&press);
  h.frames(1);
  EXPECT_EQ(steps, 1);
  h.frames(1);
  EXPECT_EQ(steps, 2);
  h.world.removeSystem(&press);
}

TEST(Routines, EndWhenNodeDeactivated) {
  test::Headless h;
  Node& n = h.world.createNode("r");
  auto& c = n.add<Recorder>();
  int steps = 0;
  c.startRoutine(countdown(steps));
  n.setActive(false);
  n.setActive(true);
  h.frames(20);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(h.world.routines().runningCount(), 0u);
}

namespace {
Routine inner(std::vector<int>& out) {
  out.push_back(2);
  co_await WaitFrame{};
  out.push_back(3);
}
Routine outer(std::vector<int>& out) {
  out.push_back(1);
  co_await inner(out);
  out.push_back(4);
  co_await WaitRealSeconds{0};
  out.push_back(5);
}
Routine hidesItsOwnNode(Node& n, int& steps) {
  ++steps;
  n.setActive(false);  // ends the routine for good at its next wait
  co_await WaitFrame{};
  ++steps;
}
}  // namespace

TEST(Routines, NestedRoutineRunsInlineAndOuterGoesOnAfter) {
  test::Headless h;
  auto& c = h.world.createNode("r").add<Recorder>();
  std::vector<int> out;
  c.startRoutine(outer(out));
  EXPECT_EQ(out, (std::vector<int>{1, 2}));
  h.frames(1);
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4}));
  h.frames(1);
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(h.world.routines().runningCount(), 0u);
}

namespace {
Routine endsAtOnce(int& count) {
  ++count;
  co_return;
}
Routine awaitsManyThatEndAtOnce(int& count, int n) {
  for (int i = 0; i < n; ++i) co_await endsAtOnce(count);
  co_await WaitFrame{};
  ++count;
}
}  // namespace

// Each nested routine hands back to the scheduler rather than resuming its
// caller from inside itself, so a long run of them grows no stack.
TEST(Routines, ManyNestedRoutinesInOneStepNeedNoStack) {
  test::Headless h;
  auto& c = h.world.createNode("r").add<Recorder>();
  int count = 0;
  c.startRoutine(awaitsManyThatEndAtOnce(count, 1'000'000));
  EXPECT_EQ(count, 1'000'000);
  h.frames(1);
  EXPECT_EQ(count, 1'000'001);
  EXPECT_EQ(h.world.routines().runningCount(), 0u);
}

TEST(Routines, StopsWhenItDeactivatesItsOwnNode) {
  test::Headless h;
  Node& n = h.world.createNode("r");
  auto& c = n.add<Recorder>();
  int steps = 0;
  c.startRoutine(hidesItsOwnNode(n, steps));
  h.frames(3);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(h.world.routines().runningCount(), 0u);
  eg::log::Capture cap;
  EXPECT_FALSE(c.startRoutine(hidesItsOwnNode(n, steps)).valid());
  EXPECT_TRUE(cap.contains("Routine not started"));
}

TEST(Routines, ScaledWaitsStandStillAtTimeScaleZero) {
  test::Headless h;
  auto& c = h.world.createNode("r").add<Recorder>();
  int steps = 0;
  c.startRoutine(countdown(steps));
  Time::setTimeScale(0);
  h.frames(30);
  EXPECT_EQ(steps, 1);
  Time::setTimeScale(1);
  h.frames(7);
  EXPECT_EQ(steps, 3);
}

// The passes call only the classes that have their own callback, so these
// check that a callback inherited from a game base class, or one kind of
// callback alone, is still called, in creation order.
namespace {
struct FrameOnly : Recorder {
  void onPhysicsStep() override {}  // quiet: this one is about frames
};
struct PhysicsOnly : Component {
  std::vector<std::string>* out = nullptr;
  void onPhysicsStep() override { out->push_back("p:physics"); }
};
struct Inherits : Recorder {};
}  // namespace

TEST(Lifecycle, PassesCallInheritedAndSingleCallbacksInCreationOrder) {
  std::vector<std::string> log;  // outlives the world: its nodes go at the end
  test::Headless h;
  auto& a = h.world.createNode("a").add<Recorder>();
  auto& p = h.world.createNode("p").add<PhysicsOnly>();
  auto& f = h.world.createNode("f").add<FrameOnly>();
  auto& i = h.world.createNode("i").add<Inherits>();
  a.out = f.out = i.out = &log;
  p.out = &log;
  a.tag = "a", f.tag = "f", i.tag = "i";
  h.frames(1);
  std::vector<std::string> want{"a:start",   "f:start",   "i:start",  // PhysicsOnly records no start
                                "a:physics", "p:physics", "i:physics", "a:physics", "p:physics",
                                "i:physics", "a:frame",   "f:frame",   "i:frame"};
  EXPECT_EQ(log, want);
}

// Queued for its start, then inactive before it came: it starts when its
// node is active again, however many frames later.
TEST(Lifecycle, AComponentDeactivatedBeforeItsStartStartsWhenActiveAgain) {
  std::vector<std::string> log;  // outlives the world: its nodes go at the end
  test::Headless h;
  Node& n = h.world.createNode("a");
  auto& r = n.add<Recorder>();
  r.out = &log;
  r.tag = "a";
  n.setActive(false);
  h.frames(3);
  EXPECT_EQ(log, std::vector<std::string>{"a:disable"});
  log.clear();
  n.setActive(true);
  h.frames(1);
  std::vector<std::string> want{"a:enable", "a:start", "a:physics", "a:physics", "a:frame"};
  EXPECT_EQ(log, want);
}

// A slow device's long frame is clipped: the physics catches up at most
// kMaxFrame of it, so a frame that took long never makes the next one longer.
TEST(Lifecycle, ALongFrameRunsAtMostTheCappedPhysicsSteps) {
  test::Headless h;
  h.engine.frame(2.0f);
  const auto capped = static_cast<uint64_t>(std::lround(Engine::kMaxFrame / Time::fixedDeltaTime()));
  EXPECT_EQ(h.engine.physicsStepsRun(), capped);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Engine::kMaxFrame);
  h.engine.frame(1.0f / 60);
  EXPECT_EQ(h.engine.physicsStepsRun(), capped + 2);  // back to two steps a frame at once
}
