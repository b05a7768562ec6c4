// The tween routines. Each keeps its own working copy of destination,
// remaining offset and ease factor, so anything else that moves the node in
// the meantime is overwritten at the next step. The routines are free
// functions holding the Mover's shared state, never the Mover itself.
#include "fx/mover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random.h"

namespace Tolvane::Util {
namespace {

using eg::Node;
using eg::Quat;
using eg::Routine;
using eg::Vec3;
using Step2 = Mover::Step2;
using StatePtr = std::shared_ptr<Mover::State>;

// One step of a tween: a 60 Hz frame, less a hair so it never needs two.
constexpr float kStepSeconds = 0.0166f;
// No ease factor is greater than infinity, so this limit lets them all through.
constexpr float kNoClamp = std::numeric_limits<float>::infinity();
// The growing half of a bounce ends once it is this close to the apogee.
constexpr float kGrowStop = 0.01f;

enum class Property : uint8_t { position, scale };

// One eased approach: how it starts, how its factor evolves, how it ends.
struct Approach {
  Property property;
  Vec3 destination;
  glm::bvec3 keepCurrent{false};  // destination axes read from the node at the first step
  bool setStart = false;          // set the property to `start` first
  Vec3 start{0};
  // The share of the offset left after a step: smaller is faster.
  float easeFactor;
  float clampAbove, clampTo;            // an ease factor above clampAbove becomes clampTo
  float nearLength = 0, nearDecay = 1;  // extra decay once the offset is this short
  // Measured on the whole vector: a uniform scale that is off by d on each axis has length 1.73 d,
  // so a stop at 0.01 means about 0.0058 per axis.
  float stopLength;
  bool realTime;  // steps of real time, or of scaled time
  // Write the exact destination at the end, after a cancel too; otherwise the node stays where the
  // last step left it.
  bool snap;
};

// Overshoot to an apogee, then settle on the target.
struct Bounce {
  Property property;
  Vec3 start, apogee, target;
  // The two halves ease separately: towards the apogee with the first, back to the target with the
  // second.
  float growEaseFactor, shrinkEaseFactor;
  // The shrink factor is multiplied by settleDecay after each step, so a lower value settles
  // sooner; settleStop is the offset at which that half ends.
  float settleDecay, settleStop;
  bool everyFrame;  // one step a frame, or steps of scaled time
  bool snap;
};

Vec3 read(const Node& obj, Property p) { return p == Property::scale ? obj.localScale() : obj.localPosition(); }

void write(Node& obj, Property p, Vec3 v) {
  if (p == Property::scale) obj.setLocalScale(v);
  else obj.setLocalPosition(v);
}

// Replaces a factor above the limit instead of capping it at the limit: with 0.999 and 0.9, a
// factor of 1 becomes 0.9 while 0.99 stays as it is.
float clampEase(float ease, float above, float to) { return ease > above ? to : ease; }

Quat nlerp(Quat from, Quat to, float t) {
  // Through the shorter arc, as a rotation blend should.
  if (glm::dot(from, to) < 0) to = -to;
  // A weighted sum of two unit quaternions is shorter than 1, so it has to be normalised to remain
  // a rotation.
  return glm::normalize(from * (1 - t) + to * t);
}

// Reads x and z afresh, so a turn about Y keeps what others did to these angles in the meantime.
Vec3 withY(const Node& obj, float y) {
  const Vec3 e = obj.localEulerAngles();
  return {e.x, y, e.z};
}

Vec3 all(float v) { return Vec3{v}; }

// Halves to the even neighbour, clamped so any float maps to a sane count.
int32_t roundIterations(float frames) {
  // 2.5 gives 2 and 3.5 gives 4.
  const float r = std::nearbyint(frames);  // the default rounding mode is to nearest, ties to even
  // Written as a negation so that NaN also ends up here.
  if (!(r > 0)) return 0;
  // Converting a float beyond the range of int32_t is undefined, hence the cap before the cast.
  return r >= 1e9f ? 1'000'000'000 : static_cast<int32_t>(r);
}

// The end action's common tail: the callback, then the count.
void finish(Mover::State& s, const Step2& callback) {
  // The callback runs while the tween is still counted, so code that watches the count sees zero
  // only after the callback has returned.
  if (callback) callback();
  --s.allDoneCount;
}

// The settings and the callback come by value because the coroutine outlives the call that made
// them; references to the caller's temporaries would dangle at the first wait. The shared pointer
// keeps the state alive in the same way. The node is only a reference and must outlive the
// routine.
Routine approach(StatePtr s, Node& obj, Approach a, Step2 callback) {
  // Matched by the decrement in finish; a path that left the routine without finish would keep the
  // count up.
  ++s->allDoneCount;
  if (a.setStart) write(obj, a.property, a.start);
  // Read after the start value is written, so the offset and the kept axes begin from there.
  const Vec3 current = read(obj, a.property);
  Vec3 destination = a.destination;
  for (int axis = 0; axis < 3; ++axis)
    if (a.keepCurrent[axis]) destination[axis] = current[axis];
  Vec3 offset = destination - current;
  float ease = clampEase(a.easeFactor, a.clampAbove, a.clampTo);
  // Tests the routine's own offset, not the node's. A cancel leaves the loop but still runs the
  // snap and the callback.
  while (glm::length(offset) > a.stopLength && !s->cancel) {
    // From an offset of 1 and a factor of 0.9, the offsets run 0.9, 0.802, 0.707: the factor
    // itself shrinks by 1% a step, so the approach speeds up and even a factor of 1 gets there in
    // the end.
    offset *= ease;
    ease *= 0.99f;
    write(obj, a.property, destination - offset);
    // Shortens the slow tail of the ease. With the default nearLength of 0 this never applies.
    if (glm::length(offset) < a.nearLength) ease *= a.nearDecay;
    if (a.realTime) co_await eg::WaitRealSeconds{kStepSeconds};
    else co_await eg::WaitSeconds{kStepSeconds};
  }
  if (a.snap) write(obj, a.property, destination);
  finish(*s, callback);
}

Routine bounce(StatePtr s, Node& obj, Bounce b, Step2 callback) {
  ++s->allDoneCount;
  write(obj, b.property, b.start);

  // First half: from the start to the apogee, with the same easing as approach.
  Vec3 offset = b.apogee - read(obj, b.property);
  float grow = clampEase(b.growEaseFactor, 0.999f, 0.9f);
  while (glm::length(offset) > kGrowStop && !s->cancel) {
    offset *= grow;
    grow *= 0.99f;
    write(obj, b.property, b.apogee - offset);
    if (b.everyFrame) co_await eg::WaitFrame{};  // one frame: a real-time wait of 0 s
    else co_await eg::WaitSeconds{kStepSeconds};
  }

  // Second half: measured from where the node is now, because the first half stops short of the
  // apogee or may have been cancelled. Starting from the apogee itself would make a small jump.
  offset = b.target - read(obj, b.property);
  float shrink = clampEase(b.shrinkEaseFactor, 0.999f, 0.9f);
  // After a cancel this loop is skipped as well, and a bounce without snap stays where it was.
  while (glm::length(offset) > b.settleStop && !s->cancel) {
    offset *= shrink;
    shrink *= b.settleDecay;
    write(obj, b.property, b.target - offset);
    if (b.everyFrame) co_await eg::WaitFrame{};
    else co_await eg::WaitSeconds{kStepSeconds};
  }
  if (b.snap) write(obj, b.property, b.target);
  finish(*s, callback);
}

// Moves by equal shares of the way instead of easing. The first step draws the origin, as t grows
// only after the write: an increase of 0.25 shows 0, 0.25, 0.5, 0.75 and 1. The increase must be
// positive, or t never reaches the target.
Routine moveLerp(StatePtr s, Node& obj, Vec3 origin, Vec3 target, float lerpIncrease, Step2 callback) {
  ++s->allDoneCount;
  obj.setLocalPosition(origin);
  Vec3 offset = target - obj.localPosition();
  float t = 0;
  while (glm::length(offset) > 0.01f && !s->cancel) {
    obj.setLocalPosition(glm::mix(origin, target, std::clamp(t, 0.0f, 1.0f)));
    t += lerpIncrease;
    offset = target - obj.localPosition();  // measured again, unlike the eased moves
    co_await eg::WaitSeconds{kStepSeconds};
  }
  finish(*s, callback);
}

// The share p grows by `increase`, which is itself multiplied by easeFactor each step. With a
// factor below 1 the sum approaches increase / (1 - easeFactor), and this must exceed 0.999 for
// the turn to end without a cancel: 0.1 with 0.95 heads for 2 and ends, 0.01 with 0.9 stalls at
// 0.1.
Routine lerpRotate(StatePtr s, Node& obj, Quat from, Quat to, float increase, float easeFactor, Step2 callback) {
  ++s->allDoneCount;
  float p = 0;
  while (!s->cancel) {
    // With a steady increase of 0.25 the shares set are 0, 0.25, 0.5 and 0.75.
    obj.setLocalRotation(nlerp(from, to, std::clamp(p, 0.0f, 1.0f)));
    p += increase;
    increase *= easeFactor;
    co_await eg::WaitSeconds{kStepSeconds};
    if (p >= 0.999f) break;  // ends short of `to`: the last rotation set stays
  }
  finish(*s, callback);
}

// Eases the remaining angle like approach does, but in either direction and without a snap: it
// ends within 0.01 of endY.
Routine rotateYEase(StatePtr s, Node& obj, float startY, float endY, float easeFactor, Step2 callback) {
  ++s->allDoneCount;
  obj.setLocalEulerAngles(withY(obj, startY));
  // A plain difference with no wrapping: from 350 to 10 it turns back through 340 degrees.
  float remaining = endY - startY;
  float ease = clampEase(easeFactor, 0.999f, 0.9f);
  while (std::abs(remaining) > 0.01f && !s->cancel) {
    remaining *= ease;
    ease *= 0.99f;
    obj.setLocalEulerAngles(withY(obj, endY - remaining));
    co_await eg::WaitSeconds{kStepSeconds};
  }
  finish(*s, callback);
}

// Turns by a fixed step, which must be positive. The last step is not shortened: from 0 to 10 in
// steps of 4 the angles are 4, 8 and 12.
Routine rotateY(StatePtr s, Node& obj, float startY, float endY, float stepIncrease, Step2 callback) {
  ++s->allDoneCount;
  obj.setLocalEulerAngles(withY(obj, startY));
  float remaining = endY - startY;
  // Signed on purpose: it only ever turns towards larger angles.
  while (remaining > 0.01f && !s->cancel) {
    remaining -= stepIncrease;
    startY += stepIncrease;
    obj.setLocalEulerAngles(withY(obj, startY));
    co_await eg::WaitSeconds{kStepSeconds};
  }
  finish(*s, callback);
}

// Shakes the node about its resting place with an amplitude that grows from 0 or fades to 0 in
// equal steps.
Routine vibrate(StatePtr s, Node& obj, float maxMovement, float timeInSeconds, bool increase, glm::bvec3 axes,
                Step2 callback) {
  ++s->allDoneCount;
  // Counts frames, 60 for each second asked for: 0.5 s is 30 frames, which pass in half that time
  // at 120 frames a second.
  const int32_t iterations = roundIterations(timeInSeconds * 60.0f);
  // A maximum of 0.3 over 30 frames changes by 0.01 a frame. With no iterations the division is
  // skipped and the routine goes straight to its end.
  const float step = iterations > 0 ? maxMovement / static_cast<float>(iterations) : 0.0f;
  float amplitude = increase ? 0.0f : maxMovement;
  const Vec3 rest = obj.localPosition();
  for (int32_t i = 0; i < iterations; ++i) {  // Cancel is never looked at
    // Six draws every time, whatever the axes, so the sequence stays the same.
    Vec3 offset{eg::Random::range(0.0f, amplitude), eg::Random::range(0.0f, amplitude),
                eg::Random::range(0.0f, amplitude)};
    // Each axis flips its sign about half the time, which spreads the offset to both sides of
    // rest.
    for (int axis = 0; axis < 3; ++axis)
      if (eg::Random::range(0.0f, 100.0f) > 50) offset[axis] = -offset[axis];
    for (int axis = 0; axis < 3; ++axis)
      if (!axes[axis]) offset[axis] = 0;
    // Added to the stored resting place, not to the current position, so the offsets do not pile
    // up.
    obj.setLocalPosition(rest + offset);
    amplitude = increase ? amplitude + step : std::max(0.0f, amplitude - step);
    co_await eg::WaitFrame{};  // one frame: a real-time wait of 0 s
  }
  obj.setLocalPosition(rest);
  finish(*s, callback);
}

}  // namespace

// ---------------------------------------------------------------- position

Routine Mover::MoveEase(Node& obj, Vec3 destination, float easeFactor, Step2 callback) {
  // No limit on the factor: one above 1 first moves the node away from the destination, until the
  // decay brings it below 1. The steps are of real time, so slowing the game does not slow the
  // move.
  return approach(state_, obj,
                  {.property = Property::position,
                   .destination = destination,
                   .easeFactor = easeFactor,
                   .clampAbove = kNoClamp,
                   .clampTo = 0,
                   .nearLength = 0.1f,
                   .nearDecay = 0.7f,
                   .stopLength = 0.01f,
                   .realTime = true,
                   .snap = true},
                  std::move(callback));
}

Routine Mover::MoveLerp(Node& obj, Vec3 origin, Vec3 target, float lerpIncrease, Step2 callback) {
  return moveLerp(state_, obj, origin, target, lerpIncrease, std::move(callback));
}

Routine Mover::MoveBounce(Node& obj, Vec3 startPosition, Vec3 target, Vec3 bounceApogee, float growEaseFactor,
                          float shrinkEaseFactor, Step2 callback) {
  // Steps of scaled time, and a snap that puts the node exactly on the target.
  return bounce(state_, obj,
                {.property = Property::position,
                 .start = startPosition,
                 .apogee = bounceApogee,
                 .target = target,
                 .growEaseFactor = growEaseFactor,
                 .shrinkEaseFactor = shrinkEaseFactor,
                 .settleDecay = 0.95f,
                 .settleStop = 0.001f,
                 .everyFrame = false,
                 .snap = true},
                std::move(callback));
}

// ---------------------------------------------------------------- scale

Routine Mover::ScaleBounce(Node& obj, float startScale, float targetScale, float bounceApogeeScale,
                           float growEaseFactor, float shrinkEaseFactor, Step2 callback) {
  // One step a frame, so its duration depends on the frame rate. There is no snap: the scale ends
  // within settleStop of the target.
  return bounce(state_, obj,
                {.property = Property::scale,
                 .start = all(startScale),
                 .apogee = all(bounceApogeeScale),
                 .target = all(targetScale),
                 .growEaseFactor = growEaseFactor,
                 .shrinkEaseFactor = shrinkEaseFactor,
                 .settleDecay = 0.99f,
                 .settleStop = 0.01f,
                 .everyFrame = true,
                 .snap = false},
                std::move(callback));
}

Routine Mover::ScaleTo(Node& obj, float targetScale, float easeFactor, Step2 callback) {
  return approach(state_, obj,
                  {.property = Property::scale,
                   .destination = all(targetScale),
                   .easeFactor = easeFactor,
                   .clampAbove = 0.999f,
                   .clampTo = 0.9f,
                   .stopLength = 0.01f,
                   .realTime = true,
                   .snap = true},
                  std::move(callback));
}

Routine Mover::ScaleToX(Node& obj, float targetXScale, float easeFactor, Step2 callback) {
  // Only x is aimed at the target; y and z are taken from the node at the first step and written
  // back unchanged in value, so another tween on them would be overwritten.
  return approach(state_, obj,
                  {.property = Property::scale,
                   .destination = all(targetXScale),
                   .keepCurrent = {false, true, true},
                   .easeFactor = easeFactor,
                   .clampAbove = 0.9999f,
                   .clampTo = 0.999f,
                   .stopLength = 0.01f,
                   .realTime = true,
                   .snap = false},
                  std::move(callback));
}

Routine Mover::ScaleToY(Node& obj, float targetYScale, float easeFactor, Step2 callback) {
  return approach(state_, obj,
                  {.property = Property::scale,
                   .destination = all(targetYScale),
                   .keepCurrent = {true, false, true},
                   .easeFactor = easeFactor,
                   .clampAbove = 0.9999f,
                   .clampTo = 0.999f,
                   .stopLength = 0.01f,
                   .realTime = true,
                   .snap = false},
                  std::move(callback));
}

Routine Mover::Scale(Node& obj, float startScale, float targetScale, float easeFactor, Step2 callback) {
  // Unlike ScaleTo, it sets its own start, runs on scaled time and goes on until the offset is
  // 0.0001.
  return approach(state_, obj,
                  {.property = Property::scale,
                   .destination = all(targetScale),
                   .setStart = true,
                   .start = all(startScale),
                   .easeFactor = easeFactor,
                   .clampAbove = 0.999f,
                   .clampTo = 0.9f,
                   .stopLength = 0.0001f,
                   .realTime = false,
                   .snap = true},
                  std::move(callback));
}

// ---------------------------------------------------------------- rotation

Routine Mover::LerpLocalRotate(Node& obj, Quat startRotation, Quat targetRotation, float lerpIncrease, Step2 callback) {
  // A factor of 1 keeps the increase constant.
  return lerpRotate(state_, obj, startRotation, targetRotation, lerpIncrease, 1.0f, std::move(callback));
}

Routine Mover::LerpLocalRotateEase(Node& obj, Quat startRotation, Quat targetRotation, float lerpIncrease,
                                   float easeFactor, Step2 callback) {
  return lerpRotate(state_, obj, startRotation, targetRotation, lerpIncrease, easeFactor, std::move(callback));
}

Routine Mover::LocalRotateYEase(Node& obj, float startY, float endY, float easeFactor, Step2 callback) {
  return rotateYEase(state_, obj, startY, endY, easeFactor, std::move(callback));
}

Routine Mover::LocalRotateY(Node& obj, float startY, float endY, float stepIncrease, Step2 callback) {
  return rotateY(state_, obj, startY, endY, stepIncrease, std::move(callback));
}

// ---------------------------------------------------------------- shaking

Routine Mover::Vibrate(Node& obj, float maxMovement, float timeInSeconds, bool increase, bool doXAxis, bool doYAxis,
                       bool doZAxis, Step2 callback) {
  return vibrate(state_, obj, maxMovement, timeInSeconds, increase, {doXAxis, doYAxis, doZAxis}, std::move(callback));
}

}  // namespace Tolvane::Util
