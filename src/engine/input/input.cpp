// The primary finger, its event queue, and presses on colliders.
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/input/screen_keyboard.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/screen.h"

namespace eg {

namespace {
// Turns pointer, text, key and back events into one finger state and press callbacks. Live input
// passes a gate that drops it while replaying; replay() enters behind that gate, at the feed
// methods, which write to the tape if one is set and then act. Finger events wait in pending_
// until beginFrame(), the one place that changes finger_: it applies them in order, then delivers
// the press or release, then the counted back presses. Text and keys skip the queue and reach the
// screen keyboard at once.
Input* currentInput = nullptr;

// Calls `call` on every active component of `node`, including ones added by
// earlier calls in the same pass.
template <class F>
void forEachActiveComponent(Node& node, F call) {
  // Index and size are read afresh on each pass: a callback that adds a component may make the
  // vector reallocate, which would leave the iterators of a range-for dangling.
  for (std::size_t i = 0; i < node.components().size(); ++i) {
    Component* c = node.components()[i].get();
    if (c->isActive()) call(*c);
  }
}
}  // namespace

// Inputs nest: the one that was current is kept and becomes current again when this one ends, so
// they must end newest first.
Input::Input(World& world) : world_(world), previous_(currentInput) {
  currentInput = this;
  world_.addSystem(this);
}

Input::~Input() {
  world_.removeSystem(this);
  if (currentInput == this) currentInput = previous_;
}

Input* Input::current() { return currentInput; }

const FingerState& Input::finger() {
  static const FingerState idle;
  return currentInput ? currentInput->finger_ : idle;
}

// ---------------------------------------------------------------- feeding
void Input::injectDown(Vec2 pixel) { queue(Kind::down, pixel); }
void Input::injectMove(Vec2 pixel) { queue(Kind::move, pixel); }
void Input::injectUp(Vec2 pixel) { queue(Kind::up, pixel); }

void Input::queue(Kind kind, Vec2 pixel) {
  if (!replaying_) feedFinger(kind, pixel);
}

void Input::feedFinger(Kind kind, Vec2 pixel) {
  // Indexed by Kind, so the order must stay down, move, up: Kind::up is 2 and picks fingerUp.
  static constexpr RunEvent::Kind onTape[] = {RunEvent::Kind::fingerDown, RunEvent::Kind::fingerMove,
                                              RunEvent::Kind::fingerUp};
  if (tape_) tape_->finger(onTape[static_cast<int>(kind)], pixel.x, pixel.y);
  pending_.push_back({kind, pixel});
}

void Input::feedText(std::string_view utf8) {
  if (tape_) tape_->text(utf8);
  ScreenKeyboard::instance().type(utf8);
}

void Input::feedKey(RunEvent::Kind key) {
  if (tape_) tape_->signal(key);
  if (key == RunEvent::Kind::backspace) ScreenKeyboard::instance().backspace();
  else ScreenKeyboard::instance().submit();
}

void Input::injectBack() {
  if (!replaying_) feedBack();
}

void Input::feedBack() {
  if (tape_) tape_->signal(RunEvent::Kind::back);
  ++backPresses_;
}

// Recorded positions are already view pixels, so they go to feedFinger() without toView(). With a
// tape set, replayed input is recorded again.
void Input::replay(const RunEvent& e) {
  switch (e.kind) {
    case RunEvent::Kind::fingerDown: feedFinger(Kind::down, {e.x, e.y}); return;
    case RunEvent::Kind::fingerMove: feedFinger(Kind::move, {e.x, e.y}); return;
    case RunEvent::Kind::fingerUp: feedFinger(Kind::up, {e.x, e.y}); return;
    case RunEvent::Kind::text: feedText(e.text); return;
    case RunEvent::Kind::backspace:
    case RunEvent::Kind::submit: feedKey(e.kind); return;
    case RunEvent::Kind::back: feedBack(); return;
    default: return;  // steps, screens and pauses are the loop's
  }
}

// From the window's drawable pixels to the view's, which may be a centred part of it.
Vec2 Input::toView(Vec2 drawablePixel) {
  // With a view that starts at x = 200, drawable pixel 250 becomes 50 and pixel 150 becomes -50:
  // places outside the view are not clamped.
  const Screen::ViewRect v = Screen::view();
  return {drawablePixel.x - static_cast<float>(v.x), drawablePixel.y - static_cast<float>(v.y)};
}

void Input::handleEvent(const platform::Event& e) {
  using Type = platform::Event::Type;
  switch (e.type) {
    case Type::pointerDown:
    case Type::pointerMove:
    case Type::pointerUp:
      if (e.pointer == platform::Event::Pointer::mouse) handleMouse(e);
      else handleTouch(e);
      return;
    case Type::text:
      if (!replaying_) feedText(e.text);
      return;
    case Type::backspace:
    case Type::submit:
      if (!replaying_) feedKey(e.type == Type::backspace ? RunEvent::Kind::backspace : RunEvent::Kind::submit);
      return;
    case Type::cancel: injectBack(); return;
    default: return;
  }
}

// The mouse is no finger while a touch leads.
void Input::handleMouse(const platform::Event& e) {
  if (touchFinger_ >= 0) return;
  // Moves count without the button held too, so the finger's position follows a hovering mouse.
  if (e.type == platform::Event::Type::pointerMove) return queue(Kind::move, toView(e.position));
  const bool down = e.type == platform::Event::Type::pointerDown;
  // Drops repeats, and the release of a button that went down while a touch led: mouseHeld_ was
  // never set for it.
  if (down == mouseHeld_) return;
  mouseHeld_ = down;
  queue(down ? Kind::down : Kind::up, toView(e.position));
}

// The first finger down leads until it lifts; the others are ignored.
void Input::handleTouch(const platform::Event& e) {
  if (e.type == platform::Event::Type::pointerDown) {
    if (touchFinger_ >= 0 || mouseHeld_) return;
    touchFinger_ = e.finger;
    queue(Kind::down, toView(e.position));
  } else if (e.finger == touchFinger_) {
    const bool up = e.type == platform::Event::Type::pointerUp;
    // Frees the lead for the next touch that goes down. A finger already resting on the screen
    // does not take over, as its moves carry another id.
    if (up) touchFinger_ = -1;
    queue(up ? Kind::up : Kind::move, toView(e.position));
  }
}

// ---------------------------------------------------------------- the frame
void Input::beginFrame() {
  // Comes first because it closes the tape's tagging for this frame: input fed by the handlers
  // below belongs to the next one.
  if (tape_)
    tape_->beginFrame(Time::loopSeconds(),
                      {Screen::targetWidth(), Screen::targetHeight(), Screen::nativeDpi().value_or(0.0f)});
  finger_.wentDown = finger_.wentUp = false;
  bool changed = false;
  std::size_t taken = 0;
  // A queue of down, move, up gives two frames: the first takes down and move and stops at the up,
  // the second takes the up. A down while held, or an up while not held, only moves the finger and
  // does not use up the frame's one change.
  for (; taken < pending_.size(); ++taken) {
    const Event e = pending_[taken];
    // A second down or up waits for the next frame, and everything after it.
    if (e.kind != Kind::move && changed) break;
    finger_.position = e.position;
    if (e.kind == Kind::down && !finger_.held) {
      finger_.held = finger_.wentDown = changed = true;
    } else if (e.kind == Kind::up && finger_.held) {
      finger_.held = false;
      finger_.wentUp = changed = true;
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
  if (finger_.wentDown) deliverPress();
  if (finger_.wentUp) deliverRelease();
  // Presses with no handler set are used up, not kept for a later handler.
  for (; backPresses_ > 0; --backPresses_)
    if (backHandler_) backHandler_();
}

void Input::deliverPress() {
  pressedId_ = 0;
  Camera::inDrawingOrder(world_, cameras_);
  // The one drawn on top first.
  for (auto it = cameras_.rbegin(); it != cameras_.rend(); ++it) {
    const Camera* camera = *it;
    const Ray ray = camera->screenPointToRay(finger_.position);
    Node* hit = castPressRay(ray, camera->farClip, camera->cullingMask);
    // A miss or an inactive node lets the camera drawn beneath try.
    if (!hit || !hit->activeInHierarchy()) continue;
    pressedId_ = hit->id();
    forEachActiveComponent(*hit, [](Component& c) { c.onPress(); });
    return;
  }
}

Node* Input::castPressRay(const Ray& ray, float maxDistance, LayerMask layers) const {
  // A custom raycast replaces physics entirely: its null is a miss, not a reason to fall back.
  if (raycast_) return raycast_(ray, maxDistance, layers);
  PhysicsSystem* physics = PhysicsSystem::of(world_);
  if (!physics) return nullptr;
  const auto hit = physics->raycast(ray.origin, ray.direction, maxDistance, layers, true);
  return hit && hit->collider ? &hit->collider->node() : nullptr;
}

void Input::deliverRelease() {
  Node* node = pressedNode();
  // Cleared after the lookup but before the callbacks, so pressedNode() is already null inside
  // onRelease.
  pressedId_ = 0;
  if (node) forEachActiveComponent(*node, [](Component& c) { c.onRelease(); });
}

// Zero can stand for none because the world numbers its nodes from 1.
Node* Input::pressedNode() const { return pressedId_ ? world_.findById(pressedId_) : nullptr; }

}  // namespace eg
