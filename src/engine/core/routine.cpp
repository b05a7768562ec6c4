/*
 * Runs timed coroutines: it allocates their frames, records what each one waits for and resumes it
 * when that is due. start() puts a routine in a Slot and runs it to its first wait, where an
 * awaiter writes the wake condition into that Slot. resumeDue() and resumeAfterPhysicsStep() later
 * scan the slots and pass due ones to resumeSlot(). Nested routines share their outer routine's
 * Slot and pass control through its handover field. A frame is destroyed only while its slot is
 * not running, so a stop from inside a routine is merely noted until it suspends.
 */
#include "engine/core/routine.h"

#include <new>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace eg {

// ---------------------------------------------------------------- frame pool
namespace detail {
namespace {
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

// Rounds up to a 64-byte class counted from 0: 1 to 64 bytes give 0, 65 gives 1, 2048 gives 31.
// 2049 gives 32, which is past the pool.
std::size_t classOf(std::size_t n) { return (n + kClassBytes - 1) / kClassBytes - 1; }

// Room reserved per class: the game's small frames (bullets, coins, letters)
// run by the hundred at once; the large ones are few. Never destroyed:
// frames may be released by statics that outlive the pool.
BlockPool& framePool() {
  static auto* pool = [] {
    std::vector<BlockPool::SizeClass> classes;
    for (std::size_t c = 0; c < kClasses; ++c) {
      const std::size_t bytes = (c + 1) * kClassBytes;
      classes.push_back({bytes, bytes <= 512 ? 512u : 32u});
    }
    return new BlockPool(classes);
  }();
  return *pool;
}
}  // namespace

void* allocateFrame(std::size_t n) {
  const std::size_t c = classOf(n);
  return c < kClasses ? framePool().allocate(c) : ::operator new(n);
}

void releaseFrame(void* p, std::size_t n) {
  // The size must be the one passed to allocateFrame, since it alone decides between pool and
  // heap.
  const std::size_t c = classOf(n);
  if (c < kClasses) framePool().release(p, c);
  else ::operator delete(p);
}

// Small tolerance so a wait of 0.1 s at 1/60 s frames ends on the 6th frame,
// not the 7th, despite rounding in the accumulated time.
constexpr double kWaitEpsilon = 1e-5;

template <class W>
void WaitAwaiter<W>::await_suspend(coro::coroutine_handle<> h) noexcept {
  slot->leaf = h;
  // Makes even a 0 s wait last a frame: set in frame 10, it keeps resumeDue away until frame 11.
  // Physics waits don't look at it.
  slot->wakeFrame = Time::frameCount() + 1;
  if constexpr (std::is_same_v<W, WaitSeconds>) {
    slot->wait = WaitKind::scaled;
    slot->wakeTime = Time::time() + wait.seconds - kWaitEpsilon;
  } else if constexpr (std::is_same_v<W, WaitRealSeconds>) {
    slot->wait = WaitKind::real;
    slot->wakeTime = Time::unscaledTime() + wait.seconds - kWaitEpsilon;
  } else if constexpr (std::is_same_v<W, WaitFrame>) {
    slot->wait = WaitKind::frame;
  } else {
    static_assert(std::is_same_v<W, WaitPhysicsStep>);
    slot->wait = WaitKind::physics;
    // With 7 steps counted this stores 8, so the wait ends after the next step. The call also
    // switches on the scan in resumeAfterPhysicsStep.
    slot->wakePhysicsStep = RoutineScheduler::current().physicsStepToWaitFor();
  }
}
// The template body is visible only here, so each wait type needs its instantiation in this list
// as well as a branch above.
template struct WaitAwaiter<WaitSeconds>;
template struct WaitAwaiter<WaitRealSeconds>;
template struct WaitAwaiter<WaitFrame>;
template struct WaitAwaiter<WaitPhysicsStep>;
}  // namespace detail

// ---------------------------------------------------------------- Routine
void Routine::promise_type::FinalAwaiter::await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (!p.slot) return;
  if (p.continuation) {
    // A nested routine ended: resumeSlot's loop picks up the outer one next, and the slot stays in
    // use.
    p.slot->handover = p.continuation;
    return;
  }
  p.slot->done = true;
  p.slot->wait = detail::WaitKind::none;
}

// Suspends the outer routine and leaves the inner handle for resumeSlot's loop. The inner frame
// takes over the slot, so its waits are recorded where the scheduler looks.
void Routine::await_suspend(Handle outer) noexcept {
  auto& inner = h_.promise();
  inner.slot = outer.promise().slot;
  inner.continuation = outer;
  if (inner.slot) inner.slot->handover = h_;
}

// ---------------------------------------------------------------- scheduler
RoutineScheduler::RoutineScheduler() {
  slots_.reserve(4 * kSlotChunk);
  free_.reserve(4 * kSlotChunk);
  slotChunks_.push_back(std::make_unique<detail::Slot[]>(kSlotChunk));
}

RoutineScheduler::~RoutineScheduler() {
  stopEverything();  // every chain of frames goes back to the pool
}

detail::Slot* RoutineScheduler::newSlot() {
  if (slotsInLastChunk_ == kSlotChunk) {
    slotChunks_.push_back(std::make_unique<detail::Slot[]>(kSlotChunk));
    slotsInLastChunk_ = 0;
  }
  return &slotChunks_.back()[slotsInLastChunk_++];
}

RoutineScheduler& RoutineScheduler::current() { return World::current().routines(); }

RoutineId RoutineScheduler::start(Component* owner, Routine r) {
  if (!r.valid()) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(newSlot());
  }
  detail::Slot& s = *slots_[index];
  // Reuse raises the generation, so an old id {3, 5} no longer matches once slot 3 holds
  // generation 6.
  const uint32_t generation = s.generation + 1;
  s = detail::Slot{};
  s.generation = generation;
  s.inUse = true;
  s.owner = owner;
  if (owner) owner->ownedRoutines_ = true;
  auto h = r.release();
  // Must be set before the first resume, because await_transform copies this pointer into each
  // awaiter.
  h.promise().slot = &s;
  s.root = h;
  s.leaf = h;
  ++running_;
  const RoutineId id{index, generation};
  resumeSlot(index);  // the first step runs inside the start call
  return id;
}

// Resumes the leaf, then whatever frame it left in handover, until none is left. For an outer
// routine awaiting an inner one without waits, the order is outer, inner, outer.
void RoutineScheduler::resumeSlot(uint32_t index) {
  detail::Slot* s = slots_[index];
  s->running = true;
  s->wait = detail::WaitKind::none;
  // Nested routines starting or ending hand over here, one frame at a time.
  for (coro::coroutine_handle<> next = s->leaf; next; next = std::exchange(s->handover, {})) next.resume();
  s->running = false;
  // Only now are all frames suspended, so the chain can be destroyed.
  if (s->done || s->stopRequested) finish(index);
}

void RoutineScheduler::finish(uint32_t index) {
  detail::Slot& s = *slots_[index];
  if (!s.inUse) return;
  auto root = s.root;
  // The slot is released before the frames are destroyed, because destructors of a routine's
  // locals may call back into the scheduler. A stop() there finds nothing to destroy twice, and a
  // start() may already reuse this slot, so it is not touched after destroy().
  s.inUse = false;
  s.root = s.leaf = {};
  s.owner = nullptr;
  free_.push_back(index);
  --running_;
  if (root) root.destroy();
}

void RoutineScheduler::stop(RoutineId id) {
  if (!isRunning(id)) return;
  detail::Slot& s = *slots_[id.index];
  // A routine stopping itself is still executing in its frame, so resumeSlot destroys it later.
  if (s.running) s.stopRequested = true;
  else finish(id.index);
}

bool RoutineScheduler::isRunning(RoutineId id) const {
  return id.valid() && id.index < slots_.size() && slots_[id.index]->inUse &&
         slots_[id.index]->generation == id.generation && !slots_[id.index]->stopRequested;
}

void RoutineScheduler::stopAll(Component* owner) {
  // The flag spares components that never started a routine the scan. A null owner skips this test
  // and stops the routines started without an owner.
  if (owner && !owner->ownedRoutines_) return;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    detail::Slot& s = *slots_[i];
    if (!s.inUse || s.owner != owner) continue;
    if (s.running) s.stopRequested = true;
    else finish(i);
  }
}

void RoutineScheduler::stopEverything() {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i]->inUse) {
      if (slots_[i]->running) slots_[i]->stopRequested = true;
      else finish(i);
    }
}

void RoutineScheduler::resumeDue() {
  const uint64_t frame = Time::frameCount();
  const double scaled = Time::time(), real = Time::unscaledTime();
  // Slots added during the pass are not visited. A routine started into a reused slot is skipped
  // by its wakeFrame.
  const auto n = static_cast<uint32_t>(slots_.size());
  for (uint32_t i = 0; i < n; ++i) {
    detail::Slot& s = *slots_[i];
    if (!s.inUse || s.running || s.stopRequested || frame < s.wakeFrame) continue;
    bool due = false;
    switch (s.wait) {
      case detail::WaitKind::scaled: due = scaled >= s.wakeTime; break;
      case detail::WaitKind::real: due = real >= s.wakeTime; break;
      case detail::WaitKind::frame: due = true; break;
      default: break;
    }
    if (due) resumeSlot(i);
  }
}

void RoutineScheduler::resumeAfterPhysicsStep() {
  // Counted even when nobody waits, so that a first physics wait gets the right target step.
  ++physicsSteps_;
  if (!physicsWaits_) return;
  const auto n = static_cast<uint32_t>(slots_.size());
  for (uint32_t i = 0; i < n; ++i) {
    detail::Slot& s = *slots_[i];
    if (s.inUse && !s.running && !s.stopRequested && s.wait == detail::WaitKind::physics &&
        physicsSteps_ >= s.wakePhysicsStep)
      resumeSlot(i);
  }
}

}  // namespace eg
