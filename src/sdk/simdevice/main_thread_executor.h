#pragma once
// The queue through which work reaches the main thread: any thread may post, and the
// device drains it once per frame on the main thread. This is the one thread-safe piece
// of the simulated SDKs; everything else is main-thread only.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace sdk {

class MainThreadExecutor {
 public:
  // Queues an action for the next drain. Safe from any thread.
  void post(std::function<void()> action);
  // Runs, in posting order, every action queued before this call. Actions posted while
  // draining wait for the next drain, so a callback never runs in the frame it was queued.
  // An action that throws is logged and the rest still run.
  void drain();
  // Actions waiting for the next drain.
  std::size_t pendingCount() const;
  // Drops every queued action unrun and returns how many there were. They are released
  // outside the lock, so whatever they own may post again on its way out.
  std::size_t discard();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;  // kept to reuse its storage
  bool draining_ = false;
};

}  // namespace sdk
