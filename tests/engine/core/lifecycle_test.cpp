#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "support/headless.h"

using namespace eg;

namespace {
struct Recorder : Component {
  std::vector<std::string>* out = nullptr;
  std::string tag;
  void rec(const char* what) { if (out) out->push_back(tag + ":" + what); }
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
  std::vector<std::string> want{"a:start", "a:physics", "a:physics", "a:frame", "a:disable",
                                "a:destroy"};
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
