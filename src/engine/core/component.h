// Components give nodes behaviour. The engine calls them back at set points.
//
// Lifecycle, in order:
//   onCreate   at once inside Node::add, before the creator sets any field.
//   onEnable   at once after onCreate when the node is active in the
//              hierarchy, and whenever the component becomes active again
//              (node activated, component enabled).
//   onStart    once, before the component's first physics step or frame,
//              after its creator has set its fields. A component that is
//              inactive at that point starts when it first becomes active.
//   onPhysicsStep, then contact and trigger begin events (after the physics
//              world steps), once per physics step, 120 per real second.
//   onFrame    once per frame, after the physics steps due in that frame.
//   onPress / onRelease   a finger pressed or released the node's collider.
//   onPause    the app was paused (true) or resumed (false).
//   onDisable  the component stops being active (node deactivated, component
//              disabled, node about to be destroyed). Its node's routines
//              end at deactivation and destruction.
//   onDestroy  at the end of the frame in which destroy() was called, or when
//              the scene it belongs to unloads.
//
// Traversals: each pass (physics step, frame) visits the components that
// existed when the pass began, in creation order, skipping those that are
// inactive when their turn comes. Components created during a pass act from
// the next pass (their onStart runs first). Destroyed nodes stay in place,
// inactive for the rest of the frame, and are deleted at its end.
#pragma once
#include "engine/core/node.h"
#include "engine/core/routine.h"

namespace eg {

class Collider;
struct Contact;

class Component {
public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node& node() const { return *node_; }
  World& world() const { return node_->world(); }
  template <class T>
  T* get() const {
    return node_->get<T>();
  }

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // Enabled, on an active node, and not destroyed.
  bool isActive() const { return active_; }
  bool started() const { return started_; }

  // Starts a routine owned by this component; its first step runs now.
  // Refused (logged, invalid id) when the component is not active.
  RoutineId startRoutine(Routine r);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // ---- callbacks
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onStart() {}
  virtual void onPhysicsStep() {}
  virtual void onFrame() {}
  virtual void onContactBegin(const Contact&) {}
  virtual void onTriggerBegin(Collider& /*other*/) {}
  virtual void onPress() {}
  virtual void onRelease() {}
  virtual void onPause(bool /*paused*/) {}
  virtual void onDestroy() {}

private:
  friend class Node;
  friend class World;
  friend class RoutineScheduler;
  void updateActive();
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool active_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool queuedForStart_ = false;
  // Set once it owns a routine: most components never do, and stopping the
  // routines of one that never did needs no search through them.
  bool ownedRoutines_ = false;
};

}  // namespace eg
