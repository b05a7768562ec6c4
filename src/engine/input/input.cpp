// The primary finger, its event queue, and presses on colliders.
#include "engine/input/input.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/component.h"
#include "engine/input/screen_keyboard.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/screen.h"

namespace eg {

namespace {
Input* currentInput = nullptr;

// Calls `call` on every active component of `node`, including ones added by
// earlier calls in the same pass.
template <class F>
void forEachActiveComponent(Node& node, F call) {
  for (std::size_t i = 0; i < node.components().size(); ++i) {
    Component* c = node.components()[i].get();
    if (c->isActive()) call(*c);
  }
}
}  // namespace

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

void Input::queue(Kind kind, Vec2 pixel) { pending_.push_back({kind, pixel}); }

Vec2 Input::toPixels(uint32_t windowId, int x, int y) const {
  // Mouse positions come in window points; the screen counts drawable pixels.
  int w = 0, h = 0;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
  const float sx = w > 0 ? static_cast<float>(Screen::targetWidth()) / w : 1.0f;
  const float sy = h > 0 ? static_cast<float>(Screen::targetHeight()) / h : 1.0f;
  return toView({x * sx, y * sy});
}

// From the window's drawable pixels to the view's, which may be a centred part of it.
Vec2 Input::toView(Vec2 targetPixel) {
  const Screen::ViewRect v = Screen::view();
  return {targetPixel.x - static_cast<float>(v.x), targetPixel.y - static_cast<float>(v.y)};
}

void Input::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Copies of touches, other buttons, and the mouse while a touch leads: dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      if (touchFinger_ >= 0) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == mouseHeld_) return;
      mouseHeld_ = down;
      queue(down ? Kind::down : Kind::up, toPixels(e.button.windowID, e.button.x, e.button.y));
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || touchFinger_ >= 0) return;
      queue(Kind::move, toPixels(e.motion.windowID, e.motion.x, e.motion.y));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // copies of the mouse
      const Vec2 pixel = toView({e.tfinger.x * Screen::targetWidth(), e.tfinger.y * Screen::targetHeight()});
      if (e.type == SDL_FINGERDOWN) {
        if (touchFinger_ >= 0 || mouseHeld_) return;  // a finger already leads
        touchFinger_ = e.tfinger.fingerId;
        queue(Kind::down, pixel);
      } else if (e.tfinger.fingerId == touchFinger_) {
        if (e.type == SDL_FINGERUP) touchFinger_ = -1;
        queue(e.type == SDL_FINGERUP ? Kind::up : Kind::move, pixel);
      }
      return;
    }
    case SDL_TEXTINPUT:
      ScreenKeyboard::instance().type(e.text.text);
      return;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_BACKSPACE) ScreenKeyboard::instance().backspace();
      else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
        ScreenKeyboard::instance().submit();
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------- the frame
void Input::beginFrame() {
  finger_.wentDown = finger_.wentUp = false;
  bool changed = false;
  while (!pending_.empty()) {
    const Event e = pending_.front();
    // A second down or up waits for the next frame, and everything after it.
    if (e.kind != Kind::move && changed) break;
    pending_.pop_front();
    finger_.position = e.position;
    if (e.kind == Kind::down && !finger_.held) {
      finger_.held = finger_.wentDown = changed = true;
    } else if (e.kind == Kind::up && finger_.held) {
      finger_.held = false;
      finger_.wentUp = changed = true;
    }
  }
  if (finger_.wentDown) deliverPress();
  if (finger_.wentUp) deliverRelease();
}

void Input::deliverPress() {
  pressedId_ = 0;
  auto cameras = Camera::inDrawingOrder(world_);
  std::reverse(cameras.begin(), cameras.end());  // the one drawn on top first
  for (const Camera* camera : cameras) {
    const Ray ray = camera->screenPointToRay(finger_.position);
    Node* hit = castPressRay(ray, camera->farClip, camera->cullingMask);
    if (!hit || !hit->activeInHierarchy()) continue;
    pressedId_ = hit->id();
    forEachActiveComponent(*hit, [](Component& c) { c.onPress(); });
    return;
  }
}

Node* Input::castPressRay(const Ray& ray, float maxDistance, LayerMask layers) const {
  if (raycast_) return raycast_(ray, maxDistance, layers);
  PhysicsSystem* physics = PhysicsSystem::of(world_);
  if (!physics) return nullptr;
  const auto hit = physics->raycast(ray.origin, ray.direction, maxDistance, layers, true);
  return hit && hit->collider ? &hit->collider->node() : nullptr;
}

void Input::deliverRelease() {
  Node* node = pressedNode();
  pressedId_ = 0;
  if (node) forEachActiveComponent(*node, [](Component& c) { c.onRelease(); });
}

Node* Input::pressedNode() const {
  if (!pressedId_) return nullptr;
  for (Node* n : world_.nodes())
    if (n->id() == pressedId_) return n;
  return nullptr;
}

}  // namespace eg
