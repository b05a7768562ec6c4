// Timed routines on C++20 coroutines.
//
//   Routine blink(Node& n) {
//     n.setActive(false);
//     co_await WaitSeconds{0.5f};     // scaled game time
//     n.setActive(true);
//     co_await WaitRealSeconds{0.1f}; // real time, unaffected by the time scale
//     co_await WaitFrame{};           // the next frame
//   }
//   component.startRoutine(blink(node));
//
// A Routine does nothing until started; its first step then runs inside the
// start call. Every wait, even of 0 s, lasts at least until the next frame.
// A routine may co_await another Routine: the inner one runs at once and the
// outer one goes on when it ends. A routine ends for good, without its
// remaining steps, when its component's node is deactivated or destroyed, or
// when stopped. Coroutine frames come from a pool that is never shrunk, so
// steady play does not touch the heap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"

namespace eg {

class Component;
class RoutineScheduler;

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct WaitFrame {};
// Waits until after the next physics step.
struct WaitPhysicsStep {};

namespace detail {
// Pool of coroutine frames in size classes; freed frames are kept for reuse.
void* allocateFrame(std::size_t size);
void releaseFrame(void* p, std::size_t size);
struct Slot;
}  // namespace detail

class [[nodiscard]] Routine {
public:
  struct promise_type {
    detail::Slot* slot = nullptr;           // the running routine this frame belongs to
    coro::coroutine_handle<> continuation;  // outer routine awaiting this one

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    static void* operator new(std::size_t n) { return detail::allocateFrame(n); }
    static void operator delete(void* p, std::size_t n) { detail::releaseFrame(p, n); }

    template <class W>
    auto await_transform(W w);
    Routine&& await_transform(Routine&& inner) { return std::move(inner); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }
  bool valid() const { return bool(h_); }

  // Awaiting a routine from inside another runs it as a nested step.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  void await_suspend(Handle outer) noexcept;
  void await_resume() const noexcept {}

private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : h_(h) {}
  void reset() {
    if (h_) {
      h_.destroy();
      h_ = {};
    }
  }
  Handle release() { return std::exchange(h_, {}); }
  Handle h_;
};

// Names a started routine so it can be stopped; stale ids are ignored.
struct RoutineId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
};

namespace detail {
enum class WaitKind : uint8_t { none, scaled, real, frame, physics };
struct Slot {
  Component* owner = nullptr;
  coro::coroutine_handle<> root;  // owns the whole chain of frames
  coro::coroutine_handle<> leaf;  // the innermost frame, resumed when the wait is over
  // A frame to resume as soon as the running one suspends: a nested routine
  // that starts, or the outer one when a nested routine ends. The scheduler
  // hands over instead of a tail call, which older browsers' WebAssembly lacks.
  coro::coroutine_handle<> handover;
  WaitKind wait = WaitKind::none;
  double wakeTime = 0;
  uint64_t wakeFrame = 0;
  uint64_t wakePhysicsStep = 0;
  uint32_t generation = 0;
  bool running = false;  // inside resume(): destroy later
  bool stopRequested = false;
  bool done = false;
  bool inUse = false;
};
template <class W>
struct WaitAwaiter {
  W wait;
  Slot* slot;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

template <class W>
auto Routine::promise_type::await_transform(W w) {
  return detail::WaitAwaiter<W>{w, slot};
}

// Runs the routines of one world. The engine resumes due routines once per
// frame, after the components' frame step, and physics-step waits after
// each physics step.
class RoutineScheduler {
public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  RoutineId start(Component* owner, Routine r);
  void stop(RoutineId id);
  void stopAll(Component* owner);
  void stopEverything();
  // Resumes every routine whose wait is over (frame phase).
  void resumeDue();
  // Resumes routines that wait for a physics step.
  void resumeAfterPhysicsStep();
  bool isRunning(RoutineId id) const;
  std::size_t runningCount() const { return running_; }
  // The step a routine starting to wait for a physics step now wakes after.
  uint64_t physicsStepToWaitFor() {
    physicsWaits_ = true;
    return physicsSteps_ + 1;
  }

  static RoutineScheduler& current();

private:
  void resumeSlot(uint32_t index);
  void finish(uint32_t index);
  detail::Slot* newSlot();
  // Slots come in chunks (the first made with the scheduler), so a busy
  // moment in play does not allocate one by one.
  static constexpr std::size_t kSlotChunk = 512;
  std::vector<std::unique_ptr<detail::Slot[]>> slotChunks_;
  std::size_t slotsInLastChunk_ = 0;
  std::vector<detail::Slot*> slots_;  // stable addresses: awaiters keep Slot*
  std::vector<uint32_t> free_;
  std::size_t running_ = 0;
  uint64_t physicsSteps_ = 0;
  // Set once any routine waits for a physics step: the game's never do, so
  // most steps need not look through every routine for one due.
  bool physicsWaits_ = false;
};

}  // namespace eg
