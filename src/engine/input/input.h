// Touch and mouse input as one primary finger, and presses on colliders.
//
// The first touch that goes down is the primary finger until it lifts;
// further fingers are ignored. The left mouse button is a finger too, while
// no touch leads. (The platform drops the copies a system makes of touches
// as mouse events and of the mouse as touches, so one real press never
// counts twice.)
//
// Events are queued as they arrive and applied at the start of the next
// frame (the engine's input phase). A frame takes at most one down and one
// up, so a tap quicker than a frame still shows as down in one frame and up
// in the next. Positions are pixels from the top-left of the screen's view
// (Screen::view(), all of the window unless the game caps its aspect).
//
// Presses: when the finger goes down, a ray from each camera (menu camera
// first, i.e. highest depth first) is cast against the layers that camera
// draws; the first collider hit takes the press (onPress on its node's
// components). When the finger lifts, the node that took the press gets
// onRelease, wherever the finger is then.
//
// Tests and the autoplay bot drive the same path with inject*().
//
// Recording and replay: with a tape set, every input that reaches the game
// (finger, typed text and keys, each frame's step and the screen) is also
// written to it, tagged with the frame that reads it. While replaying, live
// input (the window's events, injected fingers) is dropped and only
// replay() feeds the game, exactly as the recorded inputs first came.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/run_file.h"
#include "engine/platform/platform_events.h"
#include "engine/render/camera.h"

namespace eg {

struct FingerState {
  bool held = false;      // on the screen now
  bool wentDown = false;  // touched down this frame
  bool wentUp = false;    // lifted this frame
  Vec2 position{0};       // pixels from the top-left; the last known place
};

// What a press ray hit: the node carrying the collider, or null.
using PressRaycast = std::function<Node*(const Ray& ray, float maxDistance, LayerMask layers)>;

class Input : public EngineSystem {
public:
  // Joins the world's systems; the newest Input is current().
  explicit Input(World& world);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The input the game reads; null when none exists (some headless tests).
  static Input* current();
  // The primary finger this frame (idle when there is no Input).
  static const FingerState& finger();

  // ---- feeding
  // A platform event from the window loop: pointers, text and keys.
  void handleEvent(const platform::Event& event);
  // A virtual finger, queued exactly like a real one.
  void injectDown(Vec2 pixel);
  void injectMove(Vec2 pixel);
  void injectUp(Vec2 pixel);

  // ---- the back key (Escape, a phone's back key)
  // `handler` is called once per back press at the start of the next frame,
  // paused or not; one handler at a time (the scene that owns the screens).
  // `hasAUse` tells whether a press would do anything now (none given: it
  // always would); while none would, a system with a use of its own for
  // back (leaving the app) may keep it.
  void setBackHandler(std::function<void()> handler, std::function<bool()> hasAUse = {}) {
    backHandler_ = std::move(handler);
    backHasAUse_ = std::move(hasAUse);
  }
  bool backHasAUse() const { return backHandler_ && (!backHasAUse_ || backHasAUse_()); }
  void injectBack();

  // ---- recording and replay
  void recordTo(RunTape* tape) { tape_ = tape; }
  RunTape* tape() const { return tape_; }
  void setReplaying(bool on) { replaying_ = on; }
  bool replaying() const { return replaying_; }
  // A recorded finger, text or key input, fed as it first came.
  void replay(const RunEvent& event);

  // ---- presses
  // How presses find colliders. By default the world's physics raycast
  // (triggers included); without physics, presses reach nothing.
  void setPressRaycast(PressRaycast raycast) { raycast_ = std::move(raycast); }
  // The node that took the current press (null when none, or once it is gone).
  Node* pressedNode() const;

  // Start of the frame: applies queued events, delivers presses and releases.
  void beginFrame() override;

private:
  enum class Kind : uint8_t { down, move, up };
  struct Event {
    Kind kind;
    Vec2 position;
  };
  void queue(Kind kind, Vec2 pixel);  // live: dropped while replaying
  void feedFinger(Kind kind, Vec2 pixel);
  void feedText(std::string_view utf8);
  void feedKey(RunEvent::Kind key);
  void feedBack();
  void deliverPress();
  void deliverRelease();
  Node* castPressRay(const Ray& ray, float maxDistance, LayerMask layers) const;
  void handleMouse(const platform::Event& event);
  void handleTouch(const platform::Event& event);
  static Vec2 toView(Vec2 drawablePixel);

  World& world_;
  Input* previous_;
  FingerState finger_;
  std::vector<Event> pending_;  // oldest first; keeps its room
  int64_t touchFinger_ = -1;    // the platform's id of the touch that is the primary finger
  bool mouseHeld_ = false;
  PressRaycast raycast_;
  std::function<void()> backHandler_;
  std::function<bool()> backHasAUse_;
  int backPresses_ = 0;
  // By id, not pointer: the node may be destroyed while the finger is down.
  uint64_t pressedId_ = 0;        // 0: none
  std::vector<Camera*> cameras_;  // reused by each press
  RunTape* tape_ = nullptr;
  bool replaying_ = false;
};

}  // namespace eg
