// Mover: the game's small tween library. Each operation returns a routine
// that moves, scales, rotates or shakes one node's local transform over a
// number of steps and then calls an optional completion callback:
//
//   Tolvane::Util::Mover mover;
//   startRoutine(mover.ScaleTo(panel, 1.0f, 0.8f, [this] { panelShown2(); }));
//
// Eased members shrink the remaining offset by the ease factor each step
// (smaller factors arrive faster) and shrink the factor too, so the approach
// speeds up towards its end. The animated node must outlive the routine:
// run it on a component of that node or of an ancestor, so it ends with the
// node. A routine stopped that way skips its end action: its
// callback never runs and its share of AllDoneCount stays counted.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/routine.h"

namespace Tolvane::Util {

class Mover {
public:
  // Completion callback; may be empty, and is then skipped.
  using Step2 = std::function<void()>;
  // The two fields, held apart so running routines keep them alive: a
  // routine may outlive a Mover made just for it (Mover().ScaleTo(...)).
  struct State {
    bool cancel = false;
    int32_t allDoneCount = 0;
  };

private:
  // Declared before the fields that refer into it, so it is made first.
  std::shared_ptr<State> state_ = std::make_shared<State>();

public:
  Mover() = default;
  // Its fields are references into the shared state: not copyable.
  Mover(const Mover&) = delete;
  Mover& operator=(const Mover&) = delete;

  // When true, every running routine stops at its next test with its end
  // action (Vibrate ignores it).
  bool& Cancel = state_->cancel;
  // Routines that have taken their first step and not yet ended.
  int32_t& AllDoneCount = state_->allDoneCount;
  bool IsAllDone() const { return AllDoneCount == 0; }

  // ---- local position
  // Eases from where the node is; steps on real time; snaps to the end.
  eg::Routine MoveEase(eg::Node& obj, eg::Vec3 destination, float easeFactor, Step2 callback = {});
  // Linear from origin to target by lerpIncrease per step; scaled time; no snap.
  eg::Routine MoveLerp(eg::Node& obj, eg::Vec3 origin, eg::Vec3 target, float lerpIncrease, Step2 callback = {});
  // Overshoots from startPosition to bounceApogee, settles on target; scaled
  // time; snaps to target.
  eg::Routine MoveBounce(eg::Node& obj, eg::Vec3 startPosition, eg::Vec3 target, eg::Vec3 bounceApogee,
                         float growEaseFactor, float shrinkEaseFactor, Step2 callback = {});

  // ---- local scale (one number means all three axes)
  // Overshoot and settle, one step a frame; ends near targetScale, no snap.
  eg::Routine ScaleBounce(eg::Node& obj, float startScale, float targetScale, float bounceApogeeScale,
                          float growEaseFactor, float shrinkEaseFactor, Step2 callback = {});
  // From the current scale; real time; snaps.
  eg::Routine ScaleTo(eg::Node& obj, float targetScale, float easeFactor, Step2 callback = {});
  // One axis from the current scale; real time; no snap.
  eg::Routine ScaleToX(eg::Node& obj, float targetXScale, float easeFactor, Step2 callback = {});
  eg::Routine ScaleToY(eg::Node& obj, float targetYScale, float easeFactor, Step2 callback = {});
  // From startScale; scaled time; snaps.
  eg::Routine Scale(eg::Node& obj, float startScale, float targetScale, float easeFactor, Step2 callback = {});

  // ---- local rotation (scaled time, no snap)
  // Normalised linear interpolation by lerpIncrease per step until 0.999.
  eg::Routine LerpLocalRotate(eg::Node& obj, eg::Quat startRotation, eg::Quat targetRotation, float lerpIncrease,
                              Step2 callback = {});
  // As LerpLocalRotate, with the increase multiplied by easeFactor each step.
  eg::Routine LerpLocalRotateEase(eg::Node& obj, eg::Quat startRotation, eg::Quat targetRotation, float lerpIncrease,
                                  float easeFactor, Step2 callback = {});
  // The local Y angle from startY to endY (degrees), eased; X and Z kept.
  eg::Routine LocalRotateYEase(eg::Node& obj, float startY, float endY, float easeFactor, Step2 callback = {});
  // The local Y angle up from startY by stepIncrease per step while below endY.
  eg::Routine LocalRotateY(eg::Node& obj, float startY, float endY, float stepIncrease, Step2 callback = {});

  // ---- shaking
  // timeInSeconds x 60 frames of random offsets about the starting position,
  // the amplitude growing from 0 (increase) or shrinking from maxMovement;
  // puts the node back at the end.
  eg::Routine Vibrate(eg::Node& obj, float maxMovement, float timeInSeconds, bool increase, bool doXAxis, bool doYAxis,
                      bool doZAxis, Step2 callback = {});
};

}  // namespace Tolvane::Util
