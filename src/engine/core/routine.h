#pragma once
// Routines: C++20 coroutines started on a component. They interleave with frames:
//
//   engine::Routine AdManager::WaitToLoadMainMenu() {
//     co_await engine::waitRealtime(1.0f);
//     ...
//   }
//   startRoutine(WaitToLoadMainMenu());
//
// A routine may co_await another Routine; the caller resumes when it finishes. A routine
// stops when its entity is destroyed or deactivated.
//
// Never write a lambda inside a co_await expression: g++ 12 destroys such closure
// temporaries wrongly (their captures are released twice). Name the predicate first:
//
//   auto loaded = [load] { return load->isDone; };
//   co_await engine::waitUntil(loaded);
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;  // 0 is none

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until };

// Shared by a routine and the routines it awaits: the innermost suspended frame and
// what it waits for.
struct RoutineTask {
  std::coroutine_handle<> current;
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;             // scaled or real seconds
  std::int64_t suspendedFrame = 0;
  std::function<bool()> until;
  std::exception_ptr error;
  bool done = false;
};

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> parent;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        promise_type& p = h.promise();
        if (p.parent) {
          p.task->current = p.parent;
          return p.parent;
        }
        p.task->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {
      if (task && !task->error) task->error = std::current_exception();
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it to completion inside the awaiting one.
  bool await_ready() const noexcept { return !handle_; }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
    RoutineTask* task = caller.promise().task;
    handle_.promise().task = task;
    handle_.promise().parent = caller;
    task->current = handle_;
    task->wait = WaitKind::None;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Awaitable that records what the routine waits for; the runtime resumes it.
struct RoutineWait {
  WaitKind kind;
  double amount = 0;
  std::function<bool()> until;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Scaled game seconds (stands still at time scale 0).
inline RoutineWait waitSeconds(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
// Real seconds, unaffected by the time scale.
inline RoutineWait waitRealtime(double seconds) { return {WaitKind::Realtime, seconds, {}}; }
inline RoutineWait nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// After rendering of the current frame.
inline RoutineWait endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Checked once per frame from the next frame on.
inline RoutineWait waitUntil(std::function<bool()> predicate) {
  return {WaitKind::Until, 0, std::move(predicate)};
}

}  // namespace engine
