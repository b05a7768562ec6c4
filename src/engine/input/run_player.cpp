/*
 * Replays a recorded run through the engine and compares state digests on the way. playFrame feeds
 * in the events due, sets the screen, then runs one engine frame; checks happen when a scene
 * unloads inside that frame and after the last one. Two cursors walk the same event list
 * separately: next_ hands events over, while checkpoint_ only looks for digests.
 */
#include "engine/input/run_player.h"

#include <cstring>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/screen.h"

namespace eg {

namespace {
// FNV-1a over the bits of what it is given.
struct Digest {
  uint64_t value = 14695981039346656037ull;
  template <class T>
  void add(const T& v) {
    // Raw bytes are hashed, so 0.0f and -0.0f give different digests, and a type with padding
    // bytes would not hash reliably.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (const unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
  }
  void add(Vec3 v) { add(v.x), add(v.y), add(v.z); }
};
}  // namespace

uint64_t stateDigest(const World& world, uint32_t ignoredLayers) {
  Digest d;
  d.add(Time::frameCount());
  d.add(Time::time());
  std::mt19937_64 random = Random::engine();  // a copy: the game's draws stay as they were
  d.add(random());
  for (const Node* n : world.nodes()) {
    // A layer outside 0 to 31 has no bit in the mask, and shifting by it would be undefined, so
    // such nodes are counted. A mask of 4 skips only layer 2.
    if (n->layer() >= 0 && n->layer() < 32 && ((ignoredLayers >> n->layer()) & 1u)) continue;
    d.add(n->activeSelf());
    d.add(n->localPosition());
    d.add(n->localScale());
    const Quat q = n->localRotation();
    d.add(q.x), d.add(q.y), d.add(q.z), d.add(q.w);
  }
  for (const RigidBody* body : world.findComponents<RigidBody>())
    if (body->isActive()) d.add(body->velocity());
  return d.value;
}

// Only a reference to the run is kept, so it must outlive the player.
RunPlayer::RunPlayer(const RunFile& run, Engine& engine, Input& input, uint32_t ignoredLayers)
    : run_(run), engine_(engine), input_(input), screen_(run.header.screen), ignoredLayers_(ignoredLayers) {
  input_.setReplaying(true);
  engine_.world().addSystem(this);
}

RunPlayer::~RunPlayer() {
  engine_.world().removeSystem(this);
  input_.setReplaying(false);
}

void RunPlayer::applyScreen(const RunScreen& s) {
  Screen::setSize(s.width, s.height);
  Screen::setNativeDpi(s.density > 0 ? std::optional<float>(s.density) : std::nullopt);
}

void RunPlayer::apply(const RunEvent& e) {
  switch (e.kind) {
    case RunEvent::Kind::step: step_ = e.x; return;
    case RunEvent::Kind::screen: screen_ = e.screen; return;
    case RunEvent::Kind::pause: engine_.setPaused(true); return;
    case RunEvent::Kind::resume: engine_.setPaused(false); return;
    case RunEvent::Kind::checkpoint: return;  // checked where it was taken
    default: input_.replay(e); return;
  }
}

// Frames never decrease in the list, so the loop stops at the first later event. A frame without a
// step or screen event reuses the last values.
float RunPlayer::playFrame() {
  while (next_ < run_.events.size() && run_.events[next_].frame == frame_) apply(run_.events[next_++]);
  // Every frame: a window drawing in between may have set its own size.
  applyScreen(screen_);
  inFrame_ = true;
  engine_.frame(step_);
  inFrame_ = false;
  ++frame_;
  if (frame_ == run_.frames) check(frame_);  // where the run ended
  return step_;
}

void RunPlayer::playFor(int maxFrames) {
  for (int i = 0; i < maxFrames && !finished(); ++i) playFrame();
}

// frame_ rises only after the engine's frame returns, hence the + 1: a scene ending inside the
// first frame has 1 frame begun.
void RunPlayer::sceneUnloading() {
  // The world going at the end comes after the run's last checkpoint.
  if (inFrame_) check(frame_ + 1);
}

void RunPlayer::check(uint32_t framesBegun) {
  const auto& events = run_.events;
  while (checkpoint_ < events.size() && events[checkpoint_].kind != RunEvent::Kind::checkpoint) ++checkpoint_;
  // Once a divergence is set nothing more is compared, so the message names the first one.
  if (!divergence_.empty() || checkpoint_ == events.size()) return;
  const RunEvent& expected = events[checkpoint_++];
  if (expected.frame != framesBegun)
    divergence_ = "a scene ended at frame " + std::to_string(framesBegun) + ", in the run at frame " +
                  std::to_string(expected.frame);
  else if (expected.digest != stateDigest(engine_.world(), ignoredLayers_))
    divergence_ = "the game's state at frame " + std::to_string(framesBegun) + " is not the run's";
  if (!divergence_.empty()) engine_.quit();
}

}  // namespace eg
