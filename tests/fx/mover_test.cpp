// The tween library on a real headless world: each routine is started on a
// component the way the play scene does, and frames are stepped at 60 Hz.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "fx/mover.h"
#include "support/headless.h"

using eg::Quat;
using eg::Vec3;
using Tolvane::Util::Mover;

namespace {

// Checks how Mover's tweens ease, where they end, and how they react to Cancel, to the time scale
// and to a deactivated runner. A test hands a routine to run, which starts it on a Host component;
// the first step happens inside that call and the later ones as h.frames steps the world.
// AllDoneCount holds the number of routines a mover still has running, and framesUntilDone steps
// until it is idle. Callbacks raise a shared counter, which tells a finished tween from an
// abandoned one.
struct Host : eg::Component {};

class MoverTest : public ::testing::Test {
protected:
  MoverTest() : target(h.world.createNode("target")), host(target.add<Host>()) {}

  void run(eg::Routine r) { host.startRoutine(std::move(r)); }
  // A callback that counts its calls in `calls`.
  Mover::Step2 callback() {
    // The lambda holds its own shared_ptr to the counter, so a routine may keep the callback
    // without depending on the fixture's member.
    return [c = calls] { ++*c; };
  }
  // Frames until the mover has no routine left (or the limit).
  int framesUntilDone(int limit = 2000) {
    // Watches only the fixture's mover. A result equal to limit means a tween was still running,
    // and 0 means the mover was idle from the start.
    int n = 0;
    while (!mover.IsAllDone() && n < limit) {
      h.frames(1);
      ++n;
    }
    return n;
  }

  // The order matters: target is made in h.world and host is added to target, so each needs the
  // member above it first.
  eg::test::Headless h;
  eg::Node& target;
  Host& host;
  Mover mover;
  std::shared_ptr<int> calls = std::make_shared<int>(0);
};

float yAngle(const eg::Node& n) { return n.localEulerAngles().y; }

}  // namespace

TEST_F(MoverTest, ScaleToAlreadyThereEndsInsideTheStartCall) {
  // A gap of 0.005 counts as arrived, so the scale snaps to 1 and the callback fires without a
  // frame being stepped.
  target.setLocalScale(1.005f);
  run(mover.ScaleTo(target, 1.0f, 0.8f, callback()));
  EXPECT_EQ(target.localScale(), Vec3(1));
  EXPECT_EQ(*calls, 1);
  EXPECT_TRUE(mover.IsAllDone());
}

TEST_F(MoverTest, ScaleToClampsTheEaseFactorAndSnaps) {
  target.setLocalScale(0.0f);
  run(mover.ScaleTo(target, 1.0f, 1.0f, callback()));
  // The first step runs at once: an ease factor of 1 is taken as 0.9.
  EXPECT_NEAR(target.localScale().x, 0.1f, 1e-6f);
  EXPECT_EQ(mover.AllDoneCount, 1);
  h.frames(1);
  // The factor is the share of the gap that is kept. The first step leaves 0.9; the second uses
  // 0.9 * 0.99 = 0.891, leaving 0.8019 and a scale of 0.1981.
  EXPECT_NEAR(target.localScale().x, 1 - 0.9f * 0.9f * 0.99f, 1e-6f);
  framesUntilDone();
  EXPECT_EQ(target.localScale(), Vec3(1));
  EXPECT_EQ(*calls, 1);
}

TEST_F(MoverTest, ScaleToXKeepsTheOtherAxesAndStopsShort) {
  target.setLocalScale({0, 2, 3});
  run(mover.ScaleToX(target, 1.0f, 1.0f, callback()));
  EXPECT_NEAR(target.localScale().x, 1 - 0.999f, 1e-6f);  // 1.0 is taken as 0.999
  const int frames = framesUntilDone();
  EXPECT_LT(frames, 2000);
  const Vec3 s = target.localScale();
  // Unlike ScaleTo there is no final snap: the axis stops once it is within 0.01 of the end value,
  // so exact equality would be the wrong test.
  EXPECT_NE(s.x, 1.0f);
  EXPECT_LE(std::abs(1.0f - s.x), 0.01f);
  EXPECT_EQ(s.y, 2.0f);
  EXPECT_EQ(s.z, 3.0f);
  EXPECT_EQ(*calls, 1);

  target.setLocalScale({4, 0, 5});
  run(mover.ScaleToY(target, 2.0f, 0.5f, callback()));
  framesUntilDone();
  EXPECT_EQ(target.localScale().x, 4.0f);
  EXPECT_NEAR(target.localScale().y, 2.0f, 0.01f);
  EXPECT_EQ(target.localScale().z, 5.0f);
}

TEST_F(MoverTest, BouncesOvershootThenSettle) {
  float highest = 0;
  run(mover.MoveBounce(target, {0, 0, 0}, {10, 0, 0}, {12, 0, 0}, 0.8f, 0.8f, callback()));
  while (!mover.IsAllDone()) {
    // Sampled before each step, so the position set inside the start call counts too.
    highest = std::max(highest, target.localPosition().x);
    h.frames(1);
  }
  // The way out heads for 12 and turns back close to it, so the peak is compared with 11.9 and not
  // with 12 itself.
  EXPECT_GT(highest, 11.9f);
  EXPECT_EQ(target.localPosition(), Vec3(10, 0, 0));  // snapped

  eg::Node& panel = h.world.createNode("panel");
  highest = 0;
  run(mover.ScaleBounce(panel, 0.0f, 1.0f, 1.3f, 0.7f, 0.7f, callback()));
  while (!mover.IsAllDone()) {
    highest = std::max(highest, panel.localScale().x);
    h.frames(1);
  }
  EXPECT_GT(highest, 1.29f);
  const float end = panel.localScale().x;
  EXPECT_NE(end, 1.0f);  // no snap
  EXPECT_LE(glm::length(panel.localScale() - Vec3(1)), 0.01f);
  // One call from each of the two bounces: turning round at the overshoot does not fire the
  // callback.
  EXPECT_EQ(*calls, 2);
}

TEST_F(MoverTest, EasedStateOverwritesOutsideMoves) {
  run(mover.MoveEase(target, {10, 0, 0}, 0.9f));
  h.frames(1);
  const Vec3 before = target.localPosition();
  target.setLocalPosition({-50, 7, 7});  // someone else moves it
  h.frames(1);
  // The tween keeps its own position and writes it each frame, so the outside move is lost: y
  // returns to 0 and x goes on from where the tween had it, not from -50.
  EXPECT_NEAR(target.localPosition().y, 0.0f, 1e-6f);
  EXPECT_GT(target.localPosition().x, before.x);
  framesUntilDone();
  EXPECT_EQ(target.localPosition(), Vec3(10, 0, 0));
}

TEST_F(MoverTest, AtTimeScaleZeroRealTimeTweensGoOnAndScaledOnesStandStill) {
  eg::Time::setTimeScale(0);
  eg::Node& a = h.world.createNode("a");
  eg::Node& b = h.world.createNode("b");
  eg::Node& c = h.world.createNode("c");
  eg::Node& d = h.world.createNode("d");
  eg::Node& e = h.world.createNode("e");
  // A second mover keeps the count of scaled-time tweens apart from that of the real-time ones.
  Mover scaled;
  run(mover.MoveEase(a, {5, 0, 0}, 0.8f, callback()));
  run(mover.ScaleTo(b, 3.0f, 0.8f, callback()));
  host.startRoutine(scaled.Scale(c, 0.0f, 1.0f, 0.8f));
  host.startRoutine(scaled.MoveBounce(d, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0.8f, 0.8f));
  host.startRoutine(scaled.LocalRotateYEase(e, 0, 90, 0.8f));
  const float cScale = c.localScale().x, dX = d.localPosition().x, eY = yAngle(e);
  EXPECT_EQ(scaled.AllDoneCount, 3);

  h.frames(300);
  EXPECT_EQ(a.localPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(b.localScale(), Vec3(3));
  EXPECT_EQ(*calls, 2);
  EXPECT_TRUE(mover.IsAllDone());
  // Only the first step ran for the scaled ones.
  EXPECT_EQ(c.localScale().x, cScale);
  EXPECT_EQ(d.localPosition().x, dX);
  EXPECT_EQ(yAngle(e), eY);
  EXPECT_EQ(scaled.AllDoneCount, 3);

  eg::Time::setTimeScale(2);  // time moves again: they finish
  framesUntilDone();
  // framesUntilDone returned at once, since the fixture's mover was already idle; scaled needs a
  // loop of its own.
  for (int i = 0; i < 2000 && !scaled.IsAllDone(); ++i) h.frames(1);
  EXPECT_TRUE(scaled.IsAllDone());
  EXPECT_EQ(c.localScale(), Vec3(1));
  EXPECT_EQ(d.localPosition(), Vec3(1, 0, 0));
  EXPECT_NEAR(yAngle(e), 90.0f, 0.02f);
}

TEST_F(MoverTest, RotationsAroundY) {
  // Nonzero x and z show that turning around y leaves the other two angles alone.
  target.setLocalEulerAngles({10, 0, 20});
  // Only ever turns towards larger angles: a lower end ends at once at startY.
  run(mover.LocalRotateY(target, 40, 30, 5, callback()));
  EXPECT_NEAR(yAngle(target), 40.0f, 1e-3f);
  EXPECT_EQ(*calls, 1);
  EXPECT_TRUE(mover.IsAllDone());

  run(mover.LocalRotateY(target, 0, 20, 5, callback()));
  // The start call already makes the first step to 5. Three frames then reach 10, 15 and 20, and a
  // fourth finds nothing left, which gives the 4 counted below.
  EXPECT_NEAR(yAngle(target), 5.0f, 1e-3f);
  EXPECT_EQ(framesUntilDone(), 4);  // 5, 10, 15, 20: then remaining is 0
  EXPECT_NEAR(yAngle(target), 20.0f, 1e-3f);
  EXPECT_NEAR(target.localEulerAngles().x, 10.0f, 1e-3f);
  EXPECT_NEAR(target.localEulerAngles().z, 20.0f, 1e-3f);
}

TEST_F(MoverTest, LerpRotateEaseEndsOnlyWhenTheParameterCanReachItsEnd) {
  // The parameter grows by shrinking steps: 0.2, 0.18, 0.162 and so on. Six of them sum to 0.937
  // and the seventh passes 0.999. At 0.937 the angle is about 84.3 degrees, inside the band
  // checked below.
  const Quat from = eg::fromEuler(0, 0, 0), to = eg::fromEuler(0, 90, 0);
  // 0.2 / (1 - 0.9) = 2 > 0.999: it ends, short of the target itself.
  run(mover.LerpLocalRotateEase(target, from, to, 0.2f, 0.9f, callback()));
  EXPECT_LT(framesUntilDone(), 100);
  EXPECT_EQ(*calls, 1);
  const float y = yAngle(target);
  EXPECT_GT(y, 80.0f);
  EXPECT_LT(y, 90.0f);

  // 0.05 / (1 - 0.9) = 0.5: it never gets there and runs until cancelled.
  run(mover.LerpLocalRotateEase(target, from, to, 0.05f, 0.9f, callback()));
  h.frames(600);
  EXPECT_EQ(mover.AllDoneCount, 1);
  // The steps add up to 0.5 at most, so after 600 frames the turn rests near 45 degrees with its
  // routine still counted.
  EXPECT_NEAR(yAngle(target), 90.0f * 0.5f, 3.0f);
  mover.Cancel = true;
  h.frames(1);
  EXPECT_TRUE(mover.IsAllDone());
  // Cancelling this tween runs its callback as well, on top of the call from the first one.
  EXPECT_EQ(*calls, 2);
}

TEST_F(MoverTest, VibrateRunsRoundedIterationsWithDrawsInOrder) {
  struct Case {
    float seconds;
    int iterations;
  };
  // Halves round to the even neighbour: 1.5 and 2.5 frames both give 2, 3.5 gives 4 and 0.5 gives
  // 0.
  const Case cases[] = {{0.5f, 30}, {0.0f, 0}, {1.5f / 60, 2}, {2.5f / 60, 2}, {3.5f / 60, 4}, {0.5f / 60, 0}};
  for (const Case& c : cases) {
    const float frames = c.seconds * 60.0f;
    // Guards the table itself: seconds times 60 must come back as a whole number or an exact half
    // in float, or rounding error would decide the case instead of the tie rule.
    ASSERT_TRUE(frames == std::floor(frames) || frames - std::floor(frames) == 0.5f) << c.seconds;
    target.setLocalPosition({1, 2, 3});
    const int before = *calls;
    run(mover.Vibrate(target, 0.4f, c.seconds, false, true, true, true, callback()));
    EXPECT_EQ(framesUntilDone(), c.iterations) << c.seconds;
    EXPECT_EQ(target.localPosition(), Vec3(1, 2, 3));
    // Holds for the cases with no iterations too: the callback still runs once.
    EXPECT_EQ(*calls, before + 1);
  }

  // The first offset, drawn inside the start call, from the same seed: three
  // amplitudes, then three signs; a switched-off axis still draws.
  eg::Random::seed(99);
  // Braces evaluate their arguments left to right, so the draws are taken in x, y, z order; a call
  // with parentheses would not promise that.
  Vec3 want{eg::Random::range(0.0f, 0.4f), eg::Random::range(0.0f, 0.4f), eg::Random::range(0.0f, 0.4f)};
  for (int axis = 0; axis < 3; ++axis)
    if (eg::Random::range(0.0f, 100.0f) > 50) want[axis] = -want[axis];
  // Zeroed only after its amplitude and sign were drawn, so z still gets the same numbers as in
  // the shake.
  want.y = 0;
  eg::Random::seed(99);
  target.setLocalPosition({0, 0, 0});
  run(mover.Vibrate(target, 0.4f, 1.0f, false, true, false, true));
  EXPECT_EQ(target.localPosition(), want);

  // Cancel does not stop a shake; a growing one starts from nothing.
  mover.Cancel = true;
  // Half of the 60 iterations that one second gives, so the shake should still be running.
  h.frames(30);
  EXPECT_FALSE(mover.IsAllDone());
  framesUntilDone();
  EXPECT_EQ(target.localPosition(), Vec3(0));
  mover.Cancel = false;
  run(mover.Vibrate(target, 0.4f, 1.0f, true, true, true, true));
  EXPECT_EQ(target.localPosition(), Vec3(0));
}

TEST_F(MoverTest, CancelSnapsSomeAndStopsOthersWhereTheyAre) {
  eg::Node& ease = h.world.createNode("ease");
  eg::Node& scaleTo = h.world.createNode("scaleTo");
  eg::Node& scale = h.world.createNode("scale");
  eg::Node& bounce = h.world.createNode("bounce");
  eg::Node& lerp = h.world.createNode("lerp");
  eg::Node& turn = h.world.createNode("turn");
  eg::Node& shake = h.world.createNode("shake");
  // The slow factors and long durations keep all seven tweens unfinished over the three frames
  // below, so Cancel meets each one midway.
  run(mover.MoveEase(ease, {10, 0, 0}, 0.95f, callback()));
  run(mover.ScaleTo(scaleTo, 5.0f, 0.95f, callback()));
  run(mover.Scale(scale, 0.0f, 2.0f, 0.95f, callback()));
  run(mover.MoveBounce(bounce, {0, 0, 0}, {3, 0, 0}, {4, 0, 0}, 0.95f, 0.95f, callback()));
  run(mover.MoveLerp(lerp, {0, 0, 0}, {10, 0, 0}, 0.01f, callback()));
  run(mover.LocalRotateY(turn, 0, 90, 1, callback()));
  run(mover.Vibrate(shake, 0.1f, 2.0f, false, true, true, true, callback()));
  h.frames(3);
  // Taken before Cancel, because MoveLerp and LocalRotateY are expected to stay exactly where they
  // were.
  const Vec3 lerpAt = lerp.localPosition();
  const float turnAt = yAngle(turn);
  EXPECT_EQ(mover.AllDoneCount, 7);

  mover.Cancel = true;
  h.frames(1);
  EXPECT_EQ(ease.localPosition(), Vec3(10, 0, 0));
  EXPECT_EQ(scaleTo.localScale(), Vec3(5));
  EXPECT_EQ(scale.localScale(), Vec3(2));
  EXPECT_EQ(bounce.localPosition(), Vec3(3, 0, 0));
  EXPECT_EQ(lerp.localPosition(), lerpAt);
  EXPECT_EQ(yAngle(turn), turnAt);
  // Four tweens snap to their end and two stop in place, and all six run their callback; the
  // missing seventh is the shake's.
  EXPECT_EQ(*calls, 6);
  EXPECT_EQ(mover.AllDoneCount, 1);  // the shake goes on
}

TEST_F(MoverTest, MoveLerpIsLinearAndEndsOnTheTarget) {
  run(mover.MoveLerp(target, {0, 0, 0}, {1, 0, 0}, 0.25f, callback()));
  EXPECT_EQ(target.localPosition(), Vec3(0));  // the first step sets t = 0
  h.frames(1);
  EXPECT_EQ(target.localPosition(), Vec3(0.25f, 0, 0));
  // 0.5, 0.75, 1, then the test after the last wait ends it.
  EXPECT_EQ(framesUntilDone(), 4);
  EXPECT_EQ(target.localPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(*calls, 1);
}

TEST_F(MoverTest, AMoverMadeForOneAnimationMayGoAwayFirst) {
  // The temporary Mover is destroyed at the end of this statement while its routine lives on in
  // host, so the routine must not rely on the Mover object still being there.
  host.startRoutine(Mover().ScaleTo(target, 2.0f, 0.8f, callback()));
  framesUntilDone();  // this fixture's mover is idle: step a fixed count instead
  h.frames(200);
  EXPECT_EQ(target.localScale(), Vec3(2));
  EXPECT_EQ(*calls, 1);
}

TEST_F(MoverTest, DeactivatedRunnerEndsTheRoutineWithoutItsEndAction) {
  run(mover.ScaleTo(target, 3.0f, 0.9f, callback()));
  h.frames(2);
  target.setActive(false);
  // A fixed count, because the mover would not report done: the routine was dropped before the
  // point where it lowers the count.
  h.frames(200);
  EXPECT_EQ(*calls, 0);
  EXPECT_EQ(mover.AllDoneCount, 1);
  EXPECT_NE(target.localScale(), Vec3(3));
}
